#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/Result.h"

/// Where the program's files are: the packaged game data beside the binary, and the player's
/// saved games and settings in the XDG base directories.
class DataPaths {
public:
    /// The packaged files (assets/ and content/): where CORVANE_RESOURCES says, else
    /// ../share/corvane from the binary (an installation, wherever its prefix lies), else
    /// share/corvane beside it (a build tree, which links it to the sources). The first that
    /// holds assets/library wins; with none, the installation's place, so that the error names it.
    static std::filesystem::path resourceDir();
    /// Whether the packaged files can be read; the error is one line naming what is missing.
    static engine::Result<bool> checkResources(const std::filesystem::path& dir);
    /// $XDG_DATA_HOME/corvane, else ~/.local/share/corvane. A relative XDG_DATA_HOME is ignored,
    /// as the base directory rules say. The error says why there is no place.
    static engine::Result<std::filesystem::path> defaultDataDir();
    /// $XDG_CONFIG_HOME/corvane, else ~/.config/corvane; none without a home directory.
    static std::optional<std::filesystem::path> configDir();

private:
    static std::filesystem::path executableDir();
    static std::optional<std::filesystem::path> baseDir(const char* variable,
                                                        const char* fallbackUnderHome);
};
