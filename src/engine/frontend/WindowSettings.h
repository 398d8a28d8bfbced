#pragma once

#include <filesystem>

namespace engine {

/// What the window remembers between runs: its size when not full screen, and whether it was
/// full screen. Kept as "key value" lines in a small text file.
struct WindowSettings {
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    /// The settings in the file; a missing, unreadable or damaged file, or a value out of range,
    /// gives the defaults for what it lacks (a damaged file is reported in one line).
    static WindowSettings load(const std::filesystem::path& file, WindowSettings defaults);
    /// Writes the file whole (through a temporary beside it), making its directory. A failure is
    /// reported in one line; the game does not depend on it.
    void save(const std::filesystem::path& file) const;
};

}  // namespace engine
