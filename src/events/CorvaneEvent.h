#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

/// The game's own notices between scenes, the scene manager and the inventory.
class CorvaneEvent : public engine::Event {
public:
    static constexpr std::string_view SCENE_OUT = "SCENE_OUT";
    static constexpr std::string_view SCENE_IN = "SCENE_IN";
    static constexpr std::string_view NAVIGATION_OUT = "NAVIGATION_OUT";
    static constexpr std::string_view ITEM_MENU_CLICK = "ITEM_MENU_CLICK";

    explicit CorvaneEvent(std::string_view type, std::any param = {})
        : engine::Event(std::string(type)), param(std::move(param)) {}

    std::any param;
};
