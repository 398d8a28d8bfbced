#include "server/ServiceSettings.h"

#include <cstdlib>

namespace {

std::optional<int> number(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = std::atoi(text.c_str());
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

engine::Result<ServiceSettings> ServiceSettings::parse(const std::vector<std::string>& arguments) {
    ServiceSettings s;
    if (const char* key = std::getenv("CORVANE_SCORE_KEY")) s.key = key;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (i + 1 >= arguments.size()) return engine::Error{option + " needs a value"};
        const std::string& value = arguments[++i];
        if (option == "--listen") {
            std::size_t colon = value.rfind(':');
            std::optional<int> port =
                colon == std::string::npos ? std::nullopt : number(value.substr(colon + 1), 0, 65535);
            if (!port || colon == 0) return engine::Error{"--listen wants HOST:PORT, not " + value};
            s.host = value.substr(0, colon);
            s.port = *port;
        } else if (option == "--key") {
            s.key = value;
        } else if (option == "--database") {
            s.database = value;
        } else if (option == "--info") {
            s.infoFile = value;
        } else if (option == "--list-length") {
            std::optional<int> length = number(value, 1, 100000);
            if (!length) return engine::Error{"--list-length wants a number from 1 to 100000"};
            s.listLength = *length;
        } else if (option == "--public-url") {
            s.publicUrl = value;
        } else {
            return engine::Error{"unknown option " + option};
        }
    }
    if (s.key.size() != 8) return engine::Error{"the key must be exactly 8 characters"};
    return s;
}
