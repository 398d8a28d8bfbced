#include "navigation/StageDrag.h"

#include "engine/core/PointerEvent.h"
#include "engine/platform/Platform.h"
#include "navigation/StagePointer.h"

void StageDrag::listen(std::function<void()> pressed, std::function<void()> moved,
                       std::function<void()> released) {
    if (listening()) return;
    engine::EventDispatcher& stage = StagePointer::source();
    auto on = [&](std::string_view type, std::function<void()> fn) {
        ids_.push_back(stage.addEventListener(type, [fn = std::move(fn)](engine::Event&) { fn(); }));
    };
    on(engine::PointerEvent::DOWN, std::move(pressed));
    on(engine::PointerEvent::MOVE, std::move(moved));
    on(engine::PointerEvent::UP, std::move(released));
}

void StageDrag::drop() {
    // The platform may be gone already when a widget outlives the run.
    if (listening() && engine::Platform::installed()) {
        engine::EventDispatcher& stage = StagePointer::source();
        for (engine::ListenerId id : ids_) stage.removeEventListener(id);
    }
    ids_.clear();
}
