#pragma once

#include <memory>
#include <string>

#include "engine/platform/Tween.h"
#include "utils/SoundSource.h"

/// One registered sound source of the sound manager.
struct SoundItem {
    std::string id;
    std::shared_ptr<SoundSource> ref;
    std::string type;
    /// The source's own volume, 0 to 1.
    double ownST = 0;
    /// The item whose audible volume scales this one; null for none.
    SoundItem* parent = nullptr;
    /// The level that a fade to 1 reaches.
    double superVolume = 1;
    /// The running fade of this item, if any.
    std::unique_ptr<engine::Tween> fade;
};
