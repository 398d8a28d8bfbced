#include "Main.h"

#include "constants/Game.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "scenes/LoadScene.h"

Main::Main() {
    setName("main");
    sceneMask_ = std::make_shared<engine::Shape>(
        engine::Rect{0, 0, Game::STAGE_WIDTH, Game::STAGE_HEIGHT}, engine::Color{0, 0, 0, 255});
    sceneStage_ = std::make_shared<engine::Container>();
    itemStage_ = std::make_shared<engine::Container>();
    subtitle_ = std::make_shared<engine::Container>();
    addedListener_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onAdd(); });
}

void Main::onAdd() {
    // Start-up runs once, however often the root is put on the stage.
    removeEventListener(addedListener_);
    reset();
    setHandCursor(true);
    initGame();
}

void Main::reset() {
    GameStatus::reset();
    SceneManager::reset();
    // The device-event, item and voice managers are reset here too once they exist.
}

void Main::initGame() {
    Game::initMainApp(this);
    SceneManager::getInstance();
    createSubtitle();
    createSceneStage();
    createItemStage();
    registerSounds();
    addChild(sceneStage_);
    addChild(itemStage_);
    addChild(subtitle_);
    // The first-launch report follows the install check once the score client exists.
}

void Main::createSubtitle() {
    subtitle_->setName("subtitle");
    subtitle_->setPosition(Game::STAGE_WIDTH / 2, Game::STAGE_HEIGHT);
    // Subtitles take no taps: what lies beneath them must stay reachable.
    subtitle_->setMouseEnabled(false);
    subtitle_->setMouseChildren(false);
}

void Main::createSceneStage() {
    sceneStage_->setName("sceneStage");
    // The loading screen plays its entry by itself; the scene manager is not involved yet.
    sceneStage_->addChild(std::make_shared<LoadScene>());
    sceneMask_->setName("sceneMask");
    // The mask is not drawn; it only cuts the scene stage to the 600 x 400 frame.
    sceneMask_->setVisible(false);
    addChild(sceneMask_);
    sceneStage_->setMaskRect(sceneMask_->rect());
}

void Main::createItemStage() { itemStage_->setName("itemStage"); }

void Main::registerSounds() {
    // The music registry and the master volume's fade-in arrive with the sound manager.
}
