#pragma once

#include <string_view>

/// The thing that makes a sound, with a settable volume: the application's root, a music clip.
class SoundSource {
public:
    virtual ~SoundSource() = default;

    virtual std::string_view kind() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    /// A clip that waits on its first frame until its first fade.
    virtual bool restingOnFirstFrame() const { return false; }
    /// Starts such a clip from its second frame; from then on it plays by itself.
    virtual void playFromSecondFrame() {}
};
