/*
 * Converts between raw bytes and padded Base64 text, three bytes to four characters through a
 * 24-bit group. Decoding is strict: a wrong length, a character outside the alphabet or stray bits
 * before the padding give an Error instead of partial output.
 */
#include "engine/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kInvalid = -1;

// Inverts the alphabet at compile time; '=' stays invalid, so padding in the middle of a text is
// refused.
constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    for (int& entry : table) entry = kInvalid;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the
        // rest of the group. "abc" is 0x616263 and gives "YWJj".
        std::uint32_t group =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
            static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills the first character and two bits of the second; the rest is zero: "a"
        // gives "YQ==".
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]))
                              << 16;
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += "==";
    } else if (rest == 2) {
        std::uint32_t group =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += '=';
    }
    return text;
}

Result<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Error{"Base64: the length must be a multiple of 4, not " +
                     std::to_string(text.size())};
    }
    std::size_t padding = 0;
    // The length is a multiple of 4 here, so a text that is not empty has a character before its
    // last.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t dataEnd = text.size() - padding;
    for (std::size_t start = 0; start < text.size(); start += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = start; j < start + 4; ++j) {
            int value = 0;
            if (j < dataEnd) {
                value = kDecodeTable[static_cast<unsigned char>(text[j])];
                if (value == kInvalid) {
                    return Error{"Base64: invalid character at offset " + std::to_string(j)};
                }
            }
            // Padding places add zero bits, so the last group is aligned like the others.
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16 & 0xFF);
        if (start + 4 <= dataEnd || padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (start + 4 <= dataEnd) bytes += static_cast<char>(group & 0xFF);
        if (start + 4 > dataEnd) {
            // The bits below the kept bytes must be zero, which leaves one accepted spelling per
            // byte string: "YR==" gives 0x611000, whose low 16 bits are 0x1000, and is refused.
            const std::uint32_t leftOver = padding == 2 ? group & 0xFFFF : group & 0xFF;
            if (leftOver != 0) {
                return Error{"Base64: the bits before the padding are not zero"};
            }
        }
    }
    return bytes;
}

}  // namespace engine
