#pragma once

#include "utils/SoundSource.h"
#include "utils/SoundType.h"

/// The application's root as a sound source: its volume governs what the display tree plays.
/// The music tracks hang under it in the sound manager, which applies it to them.
class RootSoundSource : public SoundSource {
public:
    std::string_view kind() const override { return SoundType::DISPLAY_OBJECT; }
    void setVolume(double volume) override { volume_ = volume; }
    double volume() const override { return volume_; }

private:
    double volume_ = 1;
};
