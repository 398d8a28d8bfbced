#pragma once

#include "engine/core/Event.h"
#include "engine/core/Geometry.h"

namespace engine {

/// Press, move, release, tap, over and out. All but over and out bubble.
class PointerEvent : public Event {
public:
    static constexpr std::string_view DOWN = "pointerDown";
    static constexpr std::string_view MOVE = "pointerMove";
    static constexpr std::string_view UP = "pointerUp";
    /// A press and a release on the same object.
    static constexpr std::string_view TAP = "tap";
    static constexpr std::string_view OVER = "pointerOver";
    static constexpr std::string_view OUT = "pointerOut";

    PointerEvent(std::string_view type, Point stagePoint, bool bubbles = true)
        : Event(std::string(type), bubbles), stagePoint_(stagePoint) {}

    Point stagePoint() const { return stagePoint_; }

private:
    Point stagePoint_;
};

}  // namespace engine
