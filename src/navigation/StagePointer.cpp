#include "navigation/StagePointer.h"

#include "Main.h"
#include "engine/core/Stage.h"
#include "engine/platform/Platform.h"

engine::EventDispatcher& StagePointer::source() {
    if (engine::EventDispatcher* input = Main::stageInput()) return *input;
    // Without the shell on the stage (widgets tested on their own) the stage itself hears all.
    return engine::Platform::get().stage();
}

engine::Point StagePointer::position() { return engine::Platform::get().stage().pointer(); }

bool StagePointer::overStage() {
    const engine::Stage& stage = engine::Platform::get().stage();
    engine::Point p = stage.pointer();
    return p.x >= 0 && p.y >= 0 && p.x <= stage.width() && p.y <= stage.height();
}
