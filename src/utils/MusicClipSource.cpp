/*
 * Pairs a library clip with an audio track of the same name; a missing clip is reported, but the
 * track is still created and controlled.
 */
#include "utils/MusicClipSource.h"

#include <cstdio>

#include "engine/assets/AssetLibrary.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "engine/timeline/Clip.h"
#include "utils/SoundType.h"

MusicClipSource::MusicClipSource(std::string_view className) {
    engine::Platform& platform = engine::Platform::get();
    clip_ = engine::Clip::create(platform.assets(), className);
    if (!clip_) {
        engine::ContentFaults::report("asset library has no music clip " + std::string(className));
    }
    track_ = platform.audio().createSource(className);
}

std::string_view MusicClipSource::kind() const { return SoundType::DISPLAY_OBJECT; }

void MusicClipSource::setVolume(double volume) {
    volume_ = volume;
    engine::Platform::get().audio().setVolume(track_, volume);
}

bool MusicClipSource::restingOnFirstFrame() const {
    // A missing clip counts as resting until the first start, so its track can still be started.
    return !started_ && (!clip_ || clip_->currentFrame() == 1);
}

void MusicClipSource::playFromSecondFrame() {
    // Set for good, so a clip that returns to frame 1 is not started again.
    started_ = true;
    if (clip_ && clip_->totalFrames() >= 2) clip_->gotoAndPlay(2);
    engine::Platform::get().audio().start(track_);
}
