#include "scenes/StartScene.h"

#include "managers/GameStatus.h"

StartScene::StartScene() {
    initScene("StartScene", createClip("AssetStartScene"));
    setMouseEnabled(false);
    setMouseChildren(false);
}

void StartScene::initButtons() {
    if (engine::Clip* title = getClip("title")) title->gotoAndStop(GameStatus::getInstance().language);
    // The links (New Game, Continue Game, Score, Exit Game) are wrapped as text links here once
    // the panels and the saved game exist.
}

void StartScene::introFinished() {
    Scene::introFinished();
    setMouseEnabled(true);
    setMouseChildren(true);
}
