#include "navigation/StagePointer.h"

#include "engine/core/Stage.h"
#include "engine/platform/Platform.h"

engine::EventDispatcher& StagePointer::source() { return engine::Platform::get().stage(); }

engine::Point StagePointer::position() { return engine::Platform::get().stage().pointer(); }

bool StagePointer::overStage() {
    const engine::Stage& stage = engine::Platform::get().stage();
    engine::Point p = stage.pointer();
    return p.x >= 0 && p.y >= 0 && p.x <= stage.width() && p.y <= stage.height();
}
