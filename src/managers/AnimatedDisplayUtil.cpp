#include "managers/AnimatedDisplayUtil.h"

#include <memory>
#include <utility>

#include "engine/core/DisplayObject.h"

namespace {
// Heard by no one: its listener only marks an object whose pop-in is running.
constexpr std::string_view POPPING_IN = "AnimatedDisplayUtil.poppingIn";
}  // namespace

void AnimatedDisplayUtil::animatedShow(engine::DisplayObject& object) {
    object.setAlpha(0);
    // A pop-in that is running reads the opacity afresh each tick, so from 0 it starts over.
    if (object.hasEventListener(POPPING_IN)) return;
    // The listeners live on the object itself, so they go when the object goes.
    auto ids = std::make_shared<std::pair<engine::ListenerId, engine::ListenerId>>();
    ids->first =
        object.addEventListener(engine::Event::ENTER_FRAME, [&object, ids](engine::Event&) {
            float next = object.alpha() + STEP;
            if (next >= 1.0f - 1e-4f) {
                object.setAlpha(1);
                object.removeEventListener(ids->first);
                object.removeEventListener(ids->second);
            } else {
                object.setAlpha(next);
            }
        });
    ids->second = object.addEventListener(POPPING_IN, [](engine::Event&) {});
}
