/*
 * Converts bytes to hexadecimal text and back, one byte per pair of digits, with decode() stopping
 * at the first bad digit.
 */
#include "engine/crypto/Hex.h"

namespace engine {
namespace {

// Value 0 to 15 of a digit in either case, such as 11 for 'b', or -1 for any other character.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Hex::encode(std::string_view bytes, HexCase letters) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // A plain char may be signed, and a negative value would index outside the digits. 0xAB
        // gives 10 and 11, so "ab".
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

Result<std::string> Hex::decode(std::string_view text) {
    if (text.size() % 2 != 0) {
        return Error{"hex: the length must be even, not " + std::to_string(text.size())};
    }
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        // Within bounds because the length is even.
        const int low = digitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return Error{"hex: invalid digit at offset " + std::to_string(high < 0 ? i : i + 1)};
        }
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

}  // namespace engine
