#include "managers/AnimatedDisplayUtil.h"

#include <memory>

#include "engine/core/DisplayObject.h"

void AnimatedDisplayUtil::animatedShow(engine::DisplayObject& object) {
    object.setAlpha(0);
    // The listener lives on the object itself, so it goes when the object goes.
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = object.addEventListener(engine::Event::ENTER_FRAME, [&object, id](engine::Event&) {
        float next = object.alpha() + STEP;
        if (next >= 1.0f - 1e-4f) {
            object.setAlpha(1);
            object.removeEventListener(*id);
        } else {
            object.setAlpha(next);
        }
    });
}
