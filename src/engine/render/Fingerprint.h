#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct TextLayout;

/// FNV-1a over bytes: a short name for what a drawing is made of, to tell whether two are the
/// same without keeping both.
struct Fingerprint {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& value) {
        add(&value, sizeof value);
    }

    /// Of everything in a layout that shows: the text, its places, sizes, weights and colours.
    static std::uint64_t of(const TextLayout& layout);
};

}  // namespace engine
