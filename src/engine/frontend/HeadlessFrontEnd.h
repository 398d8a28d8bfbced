#pragma once

#include <string>

#include "engine/core/Result.h"

namespace engine {

class Platform;

/// Runs the game with no window and no sound device: game time passes only when asked, and the
/// stage is drawn only for a screenshot. Text is measured with the real font, so layout is the
/// same as on screen.
class HeadlessFrontEnd {
public:
    explicit HeadlessFrontEnd(Platform& platform) : platform_(platform) {}

    void advance(double ms);
    Result<bool> screenshot(const std::string& path);

private:
    Platform& platform_;
};

}  // namespace engine
