/*
 * Runs the title menu. initButtons wraps four clips of the scene as text links and enables or
 * disables two of them by what the saved state and the platform allow. Input is off from
 * construction until introFinished, and leaving turns it off again once a switch is under way. New
 * Game and the score board share switchToNew, while Continue Game checks the stored game in full
 * before it touches the shared GameStatus.
 */
#include "scenes/StartScene.h"

#include <cstdio>
#include <optional>

#include "engine/core/PointerEvent.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "managers/GameStatus.h"
#include "managers/MobileEventManager.h"
#include "managers/SaveAndLoadManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "navigation/TextLink.h"
#include "scenes/SceneFactory.h"
#include "utils/SoundManager.h"

StartScene::StartScene() {
    initScene("StartScene", createClip("AssetStartScene"));
    // Keeps the menu from being tapped during its entry; introFinished opens it.
    setMouseEnabled(false);
    setMouseChildren(false);
}

// Returns null when the scene's clip lacks the named clip, so the users of the link members must
// test them. The clip name doubles as the link's id.
std::shared_ptr<TextLink> StartScene::wrap(const char* clipName, const char* labelKey,
                                           void (StartScene::*onTap)()) {
    engine::Clip* clip = getClip(clipName);
    if (!clip) return nullptr;
    auto link = std::make_shared<TextLink>(clipName, clip->sharedAs<engine::Clip>());
    link->setLabel(TextContentManager::getInstance().getLabel(labelKey));
    // Subscribes to the wrapper, not to the clip, since TextLink sends the clip's taps on as its
    // own. The member pointer lets the four buttons share this one handler.
    listeners_.emplace_back(*link, engine::PointerEvent::TAP,
                            [this, onTap](engine::Event&) { (this->*onTap)(); });
    return link;
}

void StartScene::initButtons() {
    GameStatus& status = GameStatus::getInstance();
    if (engine::Clip* title = getClip("title")) title->gotoAndStop(status.language);
    newBtn_ = wrap("newbtn", "new_game", &StartScene::newGame);
    continueBtn_ = wrap("continuebtn", "continue_game", &StartScene::continueGame);
    scoreBtn_ = wrap("scorebtn", "score", &StartScene::showScores);
    exitBtn_ = wrap("exitbtn", "exit_game", &StartScene::exitGame);
    if (continueBtn_) {
        if (SaveAndLoadManager::isFirstTime()) {
            continueBtn_->disable();
        } else {
            continueBtn_->enable();
        }
    }
    if (exitBtn_) {
        if (MobileEventManager::getInstance().exitSupported()) {
            exitBtn_->enable();
        } else {
            exitBtn_->disable();
        }
    }
    if (engine::Clip* power = getClip("power")) {
        power->gotoAndStop(engine::Platform::get().application().installedApp() ? 2 : 1);
    }
}

void StartScene::introFinished() {
    Scene::introFinished();
    setMouseEnabled(true);
    setMouseChildren(true);
    SoundManager& sound = SoundManager::getInstance();
    sound.fade("start", -1, MUSIC_LEVEL, SoundManager::FadeOptions{MUSIC_FADE_SECONDS});
    sound.currentId = "start";
}

void StartScene::leaving() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

// False means that nothing has changed: no switch was started, and the callers then leave the menu
// open for input.
bool StartScene::switchToNew(const char* sceneClass) {
    auto next = SceneFactory::create(sceneClass);
    if (!next) {
        std::fprintf(stderr, "%s is not part of the game yet\n", sceneClass);
        return false;
    }
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), next);
    return true;
}

void StartScene::newGame() {
    // Both steps below wait for success; otherwise a missing scene would leave the title screen
    // closed to input with the clock started.
    if (!switchToNew("IntroductionMovie")) return;
    leaving();
    SaveAndLoadManager::startRecordTime();
}

void StartScene::continueGame() {
    // Check first, apply after: a saved game that cannot be continued changes nothing, and the
    // title screen stays as it is, taking input.
    std::optional<SavedGame> saved = SaveAndLoadManager::readStoredGame();
    if (!saved) {
        std::fputs("cannot continue: the stored text is not a saved game\n", stderr);
        return;
    }
    std::string className = saved->text("currentSceneId");
    // Existing as a scene is not enough: "LoadScene" can be created by the factory but is refused
    // here, as are an empty name and a name the installed world does not know.
    if (!SceneFactory::isPlaceOrCutscene(className)) {
        std::fprintf(stderr,
                     "cannot continue: the saved game names %s, which is not a place or a cutscene "
                     "of the game\n",
                     className.empty() ? "no scene" : className.c_str());
        return;
    }
    GameStatus& status = GameStatus::getInstance();
    SaveAndLoadManager::startRecordTime();
    status.isGameStated = true;
    leaving();
    // Must come before the room and entry ids are read, because those are taken from GameStatus
    // and not from the saved game. The class name was read from the saved game earlier, for the
    // check.
    SaveAndLoadManager::applySavedGame(*saved);
    std::string room = status.text("currentSceneRoomId");
    // The text "undefined" stands for no room and becomes the empty id, which is also the
    // factory's default.
    if (room == "undefined") room.clear();
    SceneManager::getInstance().switchScene(sharedAs<Scene>(),
                                            SceneFactory::create(className, room), "",
                                            status.text("currentSceneInId"));
}

void StartScene::showScores() {
    // Input is closed only after the switch has been accepted, so a missing score scene leaves the
    // menu usable.
    if (switchToNew("ScoreListMovie")) leaving();
}

void StartScene::exitGame() { MobileEventManager::getInstance().readyExitApp(); }

void StartScene::removedHandler() {
    // The tap handlers capture this scene as a raw pointer, so they go before the base class
    // finishes the removal.
    listeners_.clear();
    Scene::removedHandler();
}
