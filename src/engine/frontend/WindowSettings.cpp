/*
 * Loads and saves the window's size and full-screen flag as a small text file of keys and values.
 * Loading starts from the caller's defaults and overwrites a field when a line gives a usable
 * value, so a damaged line costs that one setting. Saving writes a complete temporary file first
 * and then renames it over the real one. Problems go to stderr and are not passed on to the
 * caller.
 */
#include "engine/frontend/WindowSettings.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

namespace {

// Larger than any screen; a bigger value is damage, not a window.
constexpr int kLargest = 32768;

// Leaves `into` untouched on failure, so the default survives: "width 40000" is above 32768 and is
// refused, as are 0, negative numbers and text.
bool readSize(std::istringstream& value, int& into) {
    int n = 0;
    if (!(value >> n) || n <= 0 || n > kLargest) return false;
    into = n;
    return true;
}

}  // namespace

WindowSettings WindowSettings::load(const std::filesystem::path& file, WindowSettings defaults) {
    WindowSettings settings = defaults;
    std::ifstream in(file);
    if (!in) return settings;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string key;
        // Blank lines and lines whose first word starts with # are passed over without a message.
        if (!(fields >> key) || key.starts_with("#")) continue;
        bool ok = false;
        if (key == "width") {
            ok = readSize(fields, settings.width);
        } else if (key == "height") {
            ok = readSize(fields, settings.height);
        } else if (key == "fullscreen") {
            std::string flag;
            ok = fields >> flag && (flag == "true" || flag == "false");
            if (ok) settings.fullscreen = flag == "true";
        }
        // An unknown key also ends up here, since no branch above has set ok.
        if (!ok) {
            std::fprintf(stderr, "%s:%d: window setting not understood, ignored: %s\n",
                         file.string().c_str(), number, line.c_str());
        }
    }
    return settings;
}

void WindowSettings::save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "# The game window as it was last left.\n"
            << "width " << width << "\nheight " << height << "\nfullscreen "
            << (fullscreen ? "true" : "false") << "\n";
        out.flush();
        if (!out) {
            std::fprintf(stderr, "cannot keep the window's settings in %s\n",
                         temporary.string().c_str());
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The stream was closed at the end of the block above, so the whole text is in the temporary
    // before it takes the real name.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::fprintf(stderr, "cannot keep the window's settings in %s: %s\n",
                     file.string().c_str(), ec.message().c_str());
    }
}

}  // namespace engine
