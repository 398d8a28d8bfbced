#pragma once

#include <chrono>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class Platform;

/// Runs the game with no window and no sound device: game time passes only when asked, and the
/// stage is drawn only for a screenshot. Text is measured with the real font, so layout is the
/// same as on screen.
class HeadlessFrontEnd {
public:
    /// How long game time waits, in real time, for a network answer before it moves on.
    static constexpr std::chrono::milliseconds NETWORK_PATIENCE{20000};

    explicit HeadlessFrontEnd(Platform& platform) : platform_(platform) {}

    void advance(double ms);
    Result<bool> screenshot(const std::string& path);

private:
    Platform& platform_;
};

}  // namespace engine
