/*
 * Answers the probe's queries with fixed values and reports success for its actions without
 * reading their arguments. It holds no state, so calls may come in any order.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/GameProbe.h"

namespace testing_support {

/// A game that shows nothing, always waits for the player and takes every command.
class IdleGame final : public engine::GameProbe {
public:
    std::string sceneId() override { return "none"; }
    engine::DisplayObject* pathRoot(std::string_view) override { return nullptr; }
    std::vector<std::string> hotspotPaths() override { return {}; }
    std::string subtitle() override { return ""; }
    std::vector<std::string> items() override { return {}; }
    bool waitingForPlayer() override { return true; }
    engine::Result<bool> expect(std::string_view, const std::vector<std::string>&) override {
        return true;
    }
    // The views point at string literals, so they stay valid after the returned vector is gone.
    std::vector<std::string_view> commands() const override { return {"set", "give", "goto"}; }
    // The name is not checked against commands(), so "jump" succeeds like "set", and the steps
    // stay untouched.
    engine::Result<bool> command(std::string_view, const std::vector<std::string>&,
                                 engine::ScriptSteps&) override {
        return true;
    }
    engine::Result<bool> type(std::string_view) override { return true; }
};

}  // namespace testing_support
