/*
 * Converts bytes to escaped text and back, with both directions asking the same test which bytes
 * stand for themselves, so the two can't drift apart.
 */
#include "engine/net/UrlEscape.h"

#include <cstring>

#include "engine/crypto/Hex.h"

namespace engine {

bool UrlEscape::keptAsIs(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return true;
    // strchr also matches the string's terminating NUL, so byte 0 is ruled out first; otherwise it
    // would pass unescaped.
    return byte != 0 && std::strchr("@-_.*+/", byte) != nullptr;
}

std::string UrlEscape::escape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            out += c;
        } else {
            out += '%';
            out += Hex::encode(std::string_view(&c, 1), HexCase::Upper);
        }
    }
    return out;
}

Result<std::string> UrlEscape::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '%') {
            if (!keptAsIs(byte)) {
                return Error{"escaped text holds a character that should have been escaped at " +
                             std::to_string(i)};
            }
            out += text[i];
            continue;
        }
        // substr shortens at the end of the text and can't throw, as i + 1 is at most the size.
        // The length test then refuses a lone digit: "%4" has size 2, and 0 + 2 >= 2.
        auto byteOf = Hex::decode(text.substr(i + 1, 2));
        if (i + 2 >= text.size() || !byteOf) {
            return Error{"escaped text has a broken % sequence at " + std::to_string(i)};
        }
        out += byteOf.value();
        i += 2;
    }
    return out;
}

}  // namespace engine
