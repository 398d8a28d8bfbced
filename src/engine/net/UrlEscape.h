#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// The classic URL escape: every byte other than the letters A-Z and a-z, the digits and the
/// seven characters @ - _ . * + / becomes "%" and two upper-case hexadecimal digits, so a text
/// of any bytes (UTF-8 included, byte by byte) becomes pure ASCII.
class UrlEscape {
public:
    static std::string escape(std::string_view bytes);
    /// Strict inverse of escape: every "%" must be followed by two hexadecimal digits (either
    /// case); characters that escape would have replaced are refused too, so that each byte
    /// string has exactly one accepted form.
    static Result<std::string> unescape(std::string_view text);
    static bool keptAsIs(unsigned char byte);
};

}  // namespace engine
