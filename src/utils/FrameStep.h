#pragma once

#include <functional>

#include "engine/core/EventDispatcher.h"

/// A step run on every frame tick while started: it listens for "enterFrame" on its host only
/// while it runs, so a widget at rest costs nothing per frame. Starting costs one listener;
/// stepping allocates nothing. The host must outlive the step.
class FrameStep {
public:
    FrameStep(engine::EventDispatcher& host, std::function<void()> step);
    ~FrameStep();
    FrameStep(const FrameStep&) = delete;
    FrameStep& operator=(const FrameStep&) = delete;

    /// Starts stepping from the next tick; a running step keeps running.
    void start();
    void stop();
    bool running() const { return listener_ != 0; }

private:
    engine::EventDispatcher& host_;
    std::function<void()> step_;
    engine::ListenerId listener_ = 0;
};
