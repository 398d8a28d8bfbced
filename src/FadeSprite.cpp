#include "FadeSprite.h"

#include <cmath>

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
    float a = alpha() + (1 - alpha()) * FADE_IN_SHARE;
    if (std::fabs(a - 1) < FADE_IN_TOLERANCE) {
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
    fadeListener_.cancel();
}

void FadeSprite::onRemovedFromStage() {
    stopFadeIn();
    deactivate();
}
