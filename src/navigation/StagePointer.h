#pragma once

#include "engine/core/EventDispatcher.h"
#include "engine/core/Geometry.h"

/// Where the inventory hears pointer input on the whole application rather than on one object
/// (dragging the carousel, turning pages, hover scrolling): every press, move and release reaches
/// this dispatcher, whatever it lands on: the shell's whole-stage input. The one place that
/// knows where that is.
class StagePointer {
public:
    static engine::EventDispatcher& source();
    /// The pointer's last position in stage units.
    static engine::Point position();
    /// Whether the pointer has been seen over the stage; off the stage nothing scrolls by hover.
    static bool overStage();
};
