#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "utils/SoundSource.h"

namespace engine {
class Clip;
}

/// A music clip of the asset library: it rests on its first frame, and its first fade plays it
/// from its second frame, which starts its looping track on the sound device.
class MusicClipSource : public SoundSource {
public:
    /// The clip of that library class, playing the track of the same name.
    explicit MusicClipSource(std::string_view className);

    std::string_view kind() const override;
    void setVolume(double volume) override;
    double volume() const override { return volume_; }
    bool restingOnFirstFrame() const override;
    void playFromSecondFrame() override;
    engine::SourceId track() const { return track_; }

private:
    std::shared_ptr<engine::Clip> clip_;
    engine::SourceId track_;
    double volume_ = 0;
    bool started_ = false;
};
