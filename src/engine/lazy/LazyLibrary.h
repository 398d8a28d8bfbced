#pragma once

#include <mutex>

namespace engine {

/// A shared library opened when one of its functions is first called, rather than by the
/// loader before the program starts: the network, sound mixing and picture formats bring in
/// dozens of libraries that the first frame does not need. If the library cannot be opened
/// this is said once on stderr and its functions answer as failing calls do.
///
/// Safe from any thread (the network client calls from its own).
class LazyLibrary {
public:
    explicit constexpr LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// The function of that name, or null when the library or the function is missing.
    template <typename Fn>
    Fn function(const char* name) {
        return reinterpret_cast<Fn>(find(name));
    }

private:
    void* find(const char* name);

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

}  // namespace engine

/// Defines a C function of the library that forwards to the real one, resolved on first call;
/// FAILED is what it returns when the library is missing.
#define CORVANE_LAZY_FUNCTION(library, ret, name, params, args, failed)                 \
    extern "C" ret name params {                                                        \
        static const auto real = (library).function<decltype(&::name)>(#name);          \
        if (real == nullptr) return failed;                                             \
        return real args;                                                               \
    }

/// The same for a function that returns nothing: it does nothing when the library is missing.
#define CORVANE_LAZY_PROCEDURE(library, name, params, args)                             \
    extern "C" void name params {                                                       \
        static const auto real = (library).function<decltype(&::name)>(#name);          \
        if (real != nullptr) real args;                                                 \
    }
