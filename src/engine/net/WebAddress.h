#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace engine {

/// What the network client and the browser accept as a web address.
class WebAddress {
public:
    /// The length of the address's "http://" or "https://" (in any case), or 0 for another scheme.
    static std::size_t schemeLength(std::string_view url) {
        if (startsWithIgnoringCase(url, "http://")) return 7;
        if (startsWithIgnoringCase(url, "https://")) return 8;
        return 0;
    }
    static bool isWeb(std::string_view url) { return schemeLength(url) != 0; }

private:
    static bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
        if (text.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
        }
        return true;
    }
};

}  // namespace engine
