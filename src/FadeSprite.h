#pragma once

#include "engine/core/Container.h"

/// A panel that fades in when put on the stage and takes input only once fully shown: each frame
/// tick its opacity moves a third of the way to 1, and it counts as shown within 0.01.
class FadeSprite : public engine::Container {
public:
    FadeSprite();
    ~FadeSprite() override;

    /// Still fading in or out: not yet waiting for the player.
    virtual bool settling() const { return fadeListener_ != 0; }

protected:
    /// Fully shown: input is on.
    virtual void activate() {}
    /// Taken off the stage.
    virtual void deactivate() {}
    void onRemovedFromStage() override;

private:
    void startFadeIn();
    void stepFadeIn();
    void stopFadeIn();

    engine::ListenerId addedListener_ = 0;
    engine::ListenerId fadeListener_ = 0;
};
