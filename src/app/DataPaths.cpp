/*
 * Works out where the packaged game data, the saved games and the settings lie, and tests that the
 * packaged part can be read. The search for packaged data starts from the running binary's own
 * location, while the two player directories share one lookup that takes an XDG variable first and
 * HOME second. Nothing is cached or created here.
 */
#include "app/DataPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every document the game reads from content/.
constexpr const char* CONTENT_DOCUMENTS[] = {"subtitle.xml", "items.xml", "labels.xml",
                                             "medicine.xml", "books.xml"};

// Reads errno, so call it straight after the access() that failed, before another library call can
// overwrite it.
std::string unreadable(const fs::path& path) {
    return "the game's data cannot be read: " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

fs::path DataPaths::executableDir() {
    std::error_code ec;
    // The link names the running binary whatever the working directory is; if it cannot be read,
    // the working directory stands in.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

fs::path DataPaths::resourceDir() {
    if (const char* env = std::getenv("CORVANE_RESOURCES"); env && *env) return env;
    const fs::path bin = executableDir();
    // With the binary in /usr/bin, the parent of bin is /usr and this becomes /usr/share/corvane.
    const fs::path installed = bin.parent_path() / "share" / "corvane";
    for (const fs::path& candidate : {installed, bin / "share" / "corvane"}) {
        std::error_code ec;
        if (fs::is_directory(candidate / "assets" / "library", ec)) return candidate;
    }
    return installed;
}

engine::Result<bool> DataPaths::checkResources(const fs::path& dir) {
    for (const fs::path& folder : {dir / "assets" / "library", dir / "content", dir / "world"}) {
        // A folder must be listable and its files readable.
        if (access(folder.c_str(), R_OK | X_OK) != 0) return engine::Error{unreadable(folder)};
    }
    for (const char* document : CONTENT_DOCUMENTS) {
        const fs::path file = dir / "content" / document;
        if (access(file.c_str(), R_OK) != 0) return engine::Error{unreadable(file)};
    }
    return true;
}

std::optional<fs::path> DataPaths::baseDir(const char* variable, const char* fallbackUnderHome) {
    // An empty variable counts as unset, since an empty path is not absolute.
    if (const char* xdg = std::getenv(variable); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "corvane";
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / fallbackUnderHome / "corvane";
    return std::nullopt;
}

engine::Result<fs::path> DataPaths::defaultDataDir() {
    if (auto dir = baseDir("XDG_DATA_HOME", ".local/share")) return *dir;
    return engine::Error{
        "no place for saved games: neither XDG_DATA_HOME nor HOME is an absolute path; give "
        "--data-dir DIR"};
}

std::optional<fs::path> DataPaths::configDir() { return baseDir("XDG_CONFIG_HOME", ".config"); }
