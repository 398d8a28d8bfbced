#pragma once

#include "Scene.h"

/// The title screen: New Game, Continue Game, the score board and, where the platform can close
/// the program, Exit Game.
class StartScene : public Scene {
public:
    StartScene();

protected:
    void initButtons() override;
    void introFinished() override;
};
