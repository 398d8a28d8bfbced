#pragma once

#include <string>

#include "world/Condition.h"

/// Conditions as a scene sees them: the game state, the items held and its own room argument.
class SceneConditions : public ConditionContext {
public:
    explicit SceneConditions(std::string room) : room_(std::move(room)) {}

    bool flag(std::string_view field) const override;
    double number(std::string_view field) const override;
    std::string text(std::string_view field) const override;
    bool holdsNumber(std::string_view field) const override;
    bool hasItem(std::string_view item) const override;
    const std::string& room() const override { return room_; }

private:
    std::string room_;
};
