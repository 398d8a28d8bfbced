#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Enough for any os-release file; a larger one is not what it claims to be.
constexpr std::size_t kMaxOsReleaseBytes = 64 * 1024;

std::string readOsRelease() {
    // The standard place first, then the one that it usually links to.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::string text;
        text.resize(kMaxOsReleaseBytes);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    }
    return {};
}

/// The value of an os-release assignment: shell-style quotes removed and backslash escapes
/// resolved, as the format allows.
std::string unquoted(std::string_view raw) {
    std::string value;
    char quote = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
            value += raw[++i];
        } else {
            value += c;
        }
    }
    return value;
}

std::string prettyName(std::string_view osRelease) {
    constexpr std::string_view key = "PRETTY_NAME=";
    std::size_t start = 0;
    while (start < osRelease.size()) {
        std::size_t end = osRelease.find('\n', start);
        if (end == std::string_view::npos) end = osRelease.size();
        std::string_view line = osRelease.substr(start, end - start);
        if (line.starts_with(key)) return unquoted(line.substr(key.size()));
        start = end + 1;
    }
    return {};
}

/// Control characters (line feeds above all) become blanks, runs of blanks one, and none at
/// either end, so the text stays one line wherever it is put.
std::string tidy(std::string_view text) {
    std::string result;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool blank = byte <= 0x20 || byte == 0x7f;
        if (blank) {
            if (!result.empty() && result.back() != ' ') result += ' ';
        } else {
            result += c;
        }
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

}  // namespace

std::string SystemInfo::describe(std::string_view sysname, std::string_view release,
                                 std::string_view machine, std::string_view osRelease) {
    std::string description;
    for (std::string_view part : {sysname, release, machine}) {
        std::string tidied = tidy(part);
        if (tidied.empty()) continue;
        if (!description.empty()) description += ' ';
        description += tidied;
    }
    std::string distribution = tidy(prettyName(osRelease));
    if (!distribution.empty()) {
        description += description.empty() ? distribution : " (" + distribution + ")";
    }
    return description.empty() ? "unknown" : description;
}

std::string SystemInfo::description() {
    utsname names{};
    if (::uname(&names) != 0) return describe({}, {}, {}, readOsRelease());
    return describe(names.sysname, names.release, names.machine, readOsRelease());
}

}  // namespace engine
