#include "engine/net/UrlEscape.h"

#include <cstring>

namespace engine {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool UrlEscape::keptAsIs(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return true;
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
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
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
        bool complete = i + 2 < text.size();
        int high = complete ? hexValue(text[i + 1]) : -1;
        int low = complete ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return Error{"escaped text has a broken % sequence at " + std::to_string(i)};
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace engine
