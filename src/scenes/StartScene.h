#pragma once

#include <memory>
#include <vector>

#include "Scene.h"

class TextLink;

/// The title screen: New Game, Continue Game, the score board and, where the platform can close
/// the program, Exit Game.
class StartScene : public Scene {
public:
    /// The title music rises to this level over this time once the entry has ended.
    static constexpr double MUSIC_LEVEL = 0.5;
    static constexpr double MUSIC_FADE_SECONDS = 3;

    StartScene();

    TextLink* newBtn() const { return newBtn_.get(); }
    TextLink* continueBtn() const { return continueBtn_.get(); }
    TextLink* scoreBtn() const { return scoreBtn_.get(); }
    TextLink* exitBtn() const { return exitBtn_.get(); }

protected:
    void initButtons() override;
    void introFinished() override;
    void removedHandler() override;

private:
    std::shared_ptr<TextLink> wrap(const char* clipName, const char* labelKey,
                                   void (StartScene::*onTap)());
    /// Switches to a new scene of the class, if the game has it.
    bool switchToNew(const char* sceneClass);
    void newGame();
    void continueGame();
    void showScores();
    void exitGame();
    void leaving();

    std::shared_ptr<TextLink> newBtn_;
    std::shared_ptr<TextLink> continueBtn_;
    std::shared_ptr<TextLink> scoreBtn_;
    std::shared_ptr<TextLink> exitBtn_;
    std::vector<engine::Subscription> listeners_;
};
