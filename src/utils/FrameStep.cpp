/*
 * Uses the listener id as the running flag: zero means stopped, so a second start adds no listener
 * and stop can be repeated.
 */
#include "utils/FrameStep.h"

FrameStep::FrameStep(engine::EventDispatcher& host, std::function<void()> step)
    : host_(host), step_(std::move(step)) {}

FrameStep::~FrameStep() { stop(); }

void FrameStep::start() {
    if (listener_) return;
    listener_ = host_.addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event&) { step_(); });
}

void FrameStep::stop() {
    if (listener_) host_.removeEventListener(listener_);
    listener_ = 0;
}
