#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

/// What went wrong, in one line that says what and where.
struct Error {
    std::string message;
};

/// The outcome of a fallible operation: a value or an Error, never a half-built object.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const Error& error() const { return std::get<Error>(state_); }

private:
    std::variant<T, Error> state_;
};

}  // namespace engine
