#pragma once

namespace engine {
class DisplayObject;
}

/// The pop-in of navigation arrows: opacity from 0 in steps of 0.2 per frame tick.
class AnimatedDisplayUtil {
public:
    static constexpr float STEP = 0.2f;

    static void animatedShow(engine::DisplayObject& object);
};
