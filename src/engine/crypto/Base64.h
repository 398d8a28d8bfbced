#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Standard Base64: the alphabet A-Z a-z 0-9 + /, padded with "=" to a multiple of 4
/// characters, on one line.
class Base64 {
public:
    /// Every 3 bytes become 4 characters; no line breaks are inserted.
    static std::string encode(std::string_view bytes);

    /// Strict inverse of encode: the length must be a multiple of 4, every character must be of
    /// the alphabet, "=" may only end the text (at most two of them), and the bits that the
    /// padding leaves over must be zero, so that each byte string has exactly one accepted
    /// form. White space and line breaks are rejected too.
    static Result<std::string> decode(std::string_view text);
};

}  // namespace engine
