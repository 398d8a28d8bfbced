#include "FadeSprite.h"

#include "utils/Easing.h"

FadeSprite::FadeSprite() {
    addedListener_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        // Only the first time on the stage.
        removeEventListener(addedListener_);
        startFadeIn();
    });
}

FadeSprite::~FadeSprite() = default;

void FadeSprite::startFadeIn() {
    setAlpha(0);
    setMouseEnabled(false);
    setMouseChildren(false);
    fadeListener_ =
        addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event&) { stepFadeIn(); });
}

void FadeSprite::stepFadeIn() {
    float a = Easing::toward(alpha(), 1);
    if (Easing::settled(a, 1)) {
        setAlpha(1);
        stopFadeIn();
        setMouseEnabled(true);
        setMouseChildren(true);
        activate();
        return;
    }
    setAlpha(a);
}

void FadeSprite::stopFadeIn() {
    if (fadeListener_) removeEventListener(fadeListener_);
    fadeListener_ = 0;
}

void FadeSprite::onRemovedFromStage() {
    stopFadeIn();
    deactivate();
}
