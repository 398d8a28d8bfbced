/*
 * Starts a run afresh and lets the player pick a language. Construction replaces the game state,
 * fills in the medicines from the text content and empties the inventory. initButtons then
 * subscribes to the two language buttons, and a tap stores the choice in GameStatus before
 * StartScene is built, because that screen reads it for its title frame.
 */
#include "scenes/LoadScene.h"

#include "constants/Language.h"
#include "engine/core/PointerEvent.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SceneManager.h"
#include "managers/ServerManager.h"
#include "managers/TextContentManager.h"
#include "scenes/StartScene.h"

LoadScene::LoadScene() {
    initScene("LoadScene", createClip("AssetLoadScene"));
    setMouseChildren(false);
    // A new game state for every visit.
    GameStatus::reset();
    // Must follow the reset, or the medicines would go into the state that is being thrown away.
    GameStatus::getInstance().initMedicine(medicineNames());
    ItemManager::getInstance().clear();
    ServerManager::create()->tracking();
}

std::vector<std::string> LoadScene::medicineNames() {
    std::string list =
        TextContentManager::getInstance().xmllist().child("medicine").child("chinese").text().get();
    std::vector<std::string> names;
    std::size_t start = 0;
    // An empty list gives no names, but empty parts are kept: "a,,b" gives "a", "" and "b", and
    // "a," gives "a" and "", since start may equal the size once more.
    while (start <= list.size() && !list.empty()) {
        std::size_t comma = list.find(',', start);
        names.push_back(
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

void LoadScene::initButtons() {
    cnBtn_ = getBtn("cnBtn");
    enBtn_ = getBtn("enBtn");
    if (cnBtn_) {
        cnListener_ = {*cnBtn_, engine::PointerEvent::TAP,
                       [this](engine::Event&) { chooseLanguage(Language::CN); }};
    }
    if (enBtn_) {
        enListener_ = {*enBtn_, engine::PointerEvent::TAP,
                       [this](engine::Event&) { chooseLanguage(Language::EN); }};
    }
}

void LoadScene::chooseLanguage(std::string_view language) {
    // Closes the buttons before the switch begins, so a second tap cannot start another one while
    // this scene leaves.
    setMouseChildren(false);
    GameStatus::getInstance().language = std::string(language);
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::make_shared<StartScene>());
}

void LoadScene::removedHandler() {
    // The handlers capture this scene as a raw pointer, so they are cancelled as it leaves.
    cnListener_.cancel();
    enListener_.cancel();
    cnBtn_ = enBtn_ = nullptr;
    Scene::removedHandler();
}
