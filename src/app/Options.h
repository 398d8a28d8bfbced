#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ScoreSettings.h"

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
    ScoreSettings score;
};
