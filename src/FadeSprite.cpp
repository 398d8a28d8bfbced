/*
 * Fades a panel in on frame ticks, starting when it is first put on the stage. Input stays off
 * until the opacity settles at 1, and then activate is called. Removal stops a fade still running
 * and calls deactivate.
 */
#include "FadeSprite.h"

#include "utils/Easing.h"

FadeSprite::FadeSprite() {
    addedListener_ = {*this, engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
                          // Only the first time on the stage.
                          addedListener_.cancel();
                          startFadeIn();
                      }};
}

FadeSprite::~FadeSprite() = default;

void FadeSprite::startFadeIn() {
    setAlpha(0);
    setMouseEnabled(false);
    setMouseChildren(false);
    fadeListener_ = {*this, engine::Event::ENTER_FRAME, [this](engine::Event&) { stepFadeIn(); }};
}

void FadeSprite::stepFadeIn() {
    float a = Easing::toward(alpha(), 1);
    // A step by thirds never lands on 1 exactly, so the value snaps once near enough: from 0, on
    // the twelfth tick.
    if (Easing::settled(a, 1)) {
        setAlpha(1);
        // Stopped before activate, so settling in this class is already false there.
        stopFadeIn();
        setMouseEnabled(true);
        setMouseChildren(true);
        activate();
        return;
    }
    setAlpha(a);
}

void FadeSprite::stopFadeIn() {
    fadeListener_.cancel();
}

void FadeSprite::onRemovedFromStage() {
    stopFadeIn();
    deactivate();
}
