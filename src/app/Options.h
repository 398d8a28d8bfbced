#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    /// A script file, or "-" for standard input.
    std::optional<std::string> script;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<bool> touch;
    /// Fail the script at the first fault of the game's own content.
    bool strict = false;
    /// The score service's host and key, over the environment and the settings file.
    std::optional<std::string> scoreHost;
    std::optional<std::string> scoreKey;
};
