#pragma once

#include "engine/core/Container.h"
#include "engine/core/Subscription.h"

/// A panel that fades in when put on the stage and takes input only once fully shown: each frame
/// tick its opacity moves a third of the way to 1, and it counts as shown within 0.01.
class FadeSprite : public engine::Container {
public:
    FadeSprite();
    ~FadeSprite() override;

    /// Still fading in or out: not yet waiting for the player.
    virtual bool settling() const { return fadeListener_.active(); }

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

    engine::Subscription addedListener_;
    engine::Subscription fadeListener_;
};
