#pragma once

#include "engine/automation/GameProbe.h"

class Main;
class Scene;

/// Answers the automation driver for the game: which scene shows, where paths start, what the
/// player sees, and the steps that change the game directly.
class GameAutomation : public engine::GameProbe {
public:
    explicit GameAutomation(Main& main) : main_(main) {}

    std::string sceneId() override;
    engine::DisplayObject* pathRoot(std::string_view root) override;
    std::vector<std::string> hotspotPaths() override;
    std::string subtitle() override;
    std::vector<std::string> items() override;
    bool waitingForPlayer() override;
    engine::Result<bool> expect(std::string_view what,
                                const std::vector<std::string>& args) override;
    std::vector<std::string_view> commands() const override;
    engine::Result<bool> command(std::string_view verb, const std::vector<std::string>& args,
                                 engine::ScriptSteps& steps) override;
    engine::Result<bool> type(std::string_view text) override;

private:
    Scene* currentScene() const;
    engine::Result<bool> gotoScene(const std::vector<std::string>& args);
    engine::Result<bool> setState(const std::vector<std::string>& args);

    Main& main_;
};
