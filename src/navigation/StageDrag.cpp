#include "navigation/StageDrag.h"

#include "engine/core/PointerEvent.h"
#include "engine/platform/Platform.h"
#include "navigation/StagePointer.h"

void StageDrag::listen(std::function<void()> pressed, std::function<void()> moved,
                       std::function<void()> released) {
    if (listening()) return;
    engine::EventDispatcher& stage = StagePointer::source();
    auto on = [&](std::string_view type, std::function<void()> fn) {
        listeners_.emplace_back(stage, type, [fn = std::move(fn)](engine::Event&) { fn(); });
    };
    on(engine::PointerEvent::DOWN, std::move(pressed));
    on(engine::PointerEvent::MOVE, std::move(moved));
    on(engine::PointerEvent::UP, std::move(released));
}

void StageDrag::drop() {
    // A source that went first (the shell or the platform at the end of a run) leaves nothing
    // to remove.
    listeners_.clear();
}
