#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/platform/Platform.h"

/// The one platform of a fuzz target, made on first use and kept for the whole run, since
/// making one (fonts, stage) costs far more than one input.
inline engine::Platform& fuzzPlatform() {
    static std::unique_ptr<engine::Platform> platform = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string dir = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
        engine::PlatformConfig config;
        config.resourceDir = CORVANE_SOURCE_DIR;
        config.dataDir = mkdtemp(dir.data()) ? std::filesystem::path(dir)
                                             : std::filesystem::temp_directory_path();
        config.seed = 1;
        config.touch = false;
        return std::make_unique<engine::Platform>(config, engine::AssetLibrary{});
    }();
    return *platform;
}
