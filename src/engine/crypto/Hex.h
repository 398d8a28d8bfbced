#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Which letters hexadecimal digits above 9 are written with.
enum class HexCase { Lower, Upper };

/// Hexadecimal form of bytes: two digits per byte, the high half first.
class Hex {
public:
    /// "\x01\xAB" becomes "01ab" (or "01AB" with HexCase::Upper).
    static std::string encode(std::string_view bytes, HexCase letters = HexCase::Lower);

    /// Inverse of encode; accepts either case, even mixed. Fails on an odd length or on any
    /// character that is not a hexadecimal digit (no prefix, sign or white space is accepted).
    static Result<std::string> decode(std::string_view text);
};

}  // namespace engine
