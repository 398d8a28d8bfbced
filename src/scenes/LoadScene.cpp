#include "scenes/LoadScene.h"

#include "constants/Language.h"
#include "engine/core/PointerEvent.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "scenes/StartScene.h"

LoadScene::LoadScene() {
    initScene("LoadScene", createClip("AssetLoadScene"));
    setMouseChildren(false);
    // A new game state for every visit; the medicine order, the item list and the start tracking
    // call join here as their managers land.
    GameStatus::reset();
}

void LoadScene::initButtons() {
    cnBtn_ = getBtn("cnBtn");
    enBtn_ = getBtn("enBtn");
    if (cnBtn_) {
        cnListener_ = cnBtn_->addEventListener(engine::PointerEvent::TAP,
                                               [this](engine::Event&) { chooseLanguage(Language::CN); });
    }
    if (enBtn_) {
        enListener_ = enBtn_->addEventListener(engine::PointerEvent::TAP,
                                               [this](engine::Event&) { chooseLanguage(Language::EN); });
    }
}

void LoadScene::chooseLanguage(std::string_view language) {
    setMouseChildren(false);
    GameStatus::getInstance().language = std::string(language);
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::make_shared<StartScene>());
}

void LoadScene::removedHandler() {
    if (cnBtn_) cnBtn_->removeEventListener(cnListener_);
    if (enBtn_) enBtn_->removeEventListener(enListener_);
    cnBtn_ = enBtn_ = nullptr;
    Scene::removedHandler();
}
