/*
 * Runs a scene switch as a chain of events: the leaving scene plays its exit, is taken off its
 * parent, a pause may follow, then the new scene is added to the same parent and plays its entry.
 * One switch runs at a time, and later requests are refused until the entry has ended. Along the
 * way it adjusts the item bar, records the new scene in GameStatus, stops and restarts the play
 * clock around playable scenes, and saves.
 */
#include "managers/SceneManager.h"

#include <cstdio>

#include "Scene.h"
#include "events/CorvaneEvent.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "movies/Movie.h"
#include "managers/SaveAndLoadManager.h"
#include "managers/TextContentManager.h"
#include "scenes/LoadScene.h"
#include "scenes/PlayableScene.h"

namespace {
// The introduction hands over to the first place without the pause.
constexpr std::string_view INTRODUCTION_ID = "IntroductionMovie";
}  // namespace

SceneManager& SceneManager::getInstance() { return SingleInstance<SceneManager>::get(); }

void SceneManager::reset() {
    if (SceneManager* manager = SingleInstance<SceneManager>::existing()) manager->stopListening();
    SingleInstance<SceneManager>::drop();
}

void SceneManager::stopListening() {
    outListener_.cancel();
    inListener_.cancel();
}

void SceneManager::refuse(const Scene* inScene, std::string_view why) {
    std::fprintf(stderr, "switch to %s refused: %.*s\n",
                 inScene ? inScene->id().c_str() : "nothing", static_cast<int>(why.size()),
                 why.data());
}

bool SceneManager::switchScene(std::shared_ptr<Scene> outScene, std::shared_ptr<Scene> inScene,
                               std::string outId, std::string inId) {
    if (!inScene) {
        refuse(nullptr, "no scene to enter");
        return false;
    }
    if (switching()) {
        refuse(inScene.get(), "the switch to " + inScene_->id() + " is still under way");
        return false;
    }
    if (!outScene || !outScene->onStage()) {
        // Its exit would never end, and the new scene would never be shown.
        refuse(inScene.get(), "the scene to leave is not on the stage");
        return false;
    }
    stopListening();
    outScene_ = std::move(outScene);
    inScene_ = std::move(inScene);
    outId_ = std::move(outId);
    inId_ = std::move(inId);

    // Subscribed before the exit starts, so that an exit that ends at once is still heard.
    outListener_ = {*outScene_, CorvaneEvent::SCENE_OUT, [this](engine::Event&) { outSceneFinished(); }};
    outScene_->playOutro(outId_);
    // The item bar goes away for cutscenes and the loading screen, and only locks otherwise.
    if (dynamic_cast<Movie*>(inScene_.get()) || dynamic_cast<LoadScene*>(inScene_.get())) {
        ItemManager::getInstance().remove();
    } else {
        ItemManager::getInstance().lock();
    }
    GameStatus& status = GameStatus::getInstance();
    // Set before the save below, so the saved game names the scene being entered, not the one
    // being left.
    status.set("currentSceneId", inScene_->sceneClassName());
    status.set("currentSceneInId", inId_);
    // Must come before the save, or the time just played would be missing from it.
    if (dynamic_cast<PlayableScene*>(outScene_.get())) SaveAndLoadManager::endRecordTime();
    if (status.isGameStated) SaveAndLoadManager::saveGame();
    TextContentManager::getInstance().updatePlaneSubtitle();
    return true;
}

bool SceneManager::switchDirect(std::shared_ptr<Scene> inScene, std::string outId,
                                std::string inId) {
    if (!inScene_) {
        refuse(inScene.get(), "no switch has put up a scene to leave yet");
        return false;
    }
    // The current scene is passed by value, so the copy keeps it alive as the leaving scene when
    // switchScene overwrites the member with the new one.
    return switchScene(inScene_, std::move(inScene), std::move(outId), std::move(inId));
}

void SceneManager::outSceneFinished() {
    // This copy keeps the scene alive after the member is reset, since its type and id still
    // decide about the pause.
    auto out = outScene_;
    outListener_.cancel();
    out->setVisible(false);
    engine::Container* parent = out->parent();
    if (!parent) return;  // not on the stage: the switch cannot finish
    // Taken before the removal, because showInScene needs the same container and may run only
    // after the pause.
    parentStage_ = std::dynamic_pointer_cast<engine::Container>(parent->shared_from_this());
    parent->removeChild(out.get());
    outScene_.reset();
    bool pauseFirst = !dynamic_cast<LoadScene*>(out.get()) && out->id() != INTRODUCTION_ID;
    if (pauseFirst) {
        // The leaving scene is already released by now, so the running pause alone keeps
        // switching() true until the new scene goes up.
        pause_.start(SWITCH_PAUSE_MS, [this] { showInScene(); });
    } else {
        showInScene();
    }
}

void SceneManager::showInScene() {
    auto parent = parentStage_.lock();
    if (!parent || !inScene_) return;
    parent->addChild(inScene_);
    entering_ = true;
    // Heard before the entry starts: an entry whose first frame ends it says so at once.
    inListener_ = {*inScene_, CorvaneEvent::SCENE_IN, [this](engine::Event&) { inSceneEntered(); }};
    inScene_->hideArrows();
    inScene_->playIntro(inId_);
}

void SceneManager::inSceneEntered() {
    inListener_.cancel();
    entering_ = false;
    inScene_->showArrows();
    // Only playable scenes get the item bar back and start the clock, which matches the check that
    // stops it when such a scene is left.
    if (dynamic_cast<PlayableScene*>(inScene_.get())) {
        ItemManager::getInstance().create();
        SaveAndLoadManager::startRecordTime();
    }
}

void SceneManager::hideArrows() {
    if (inScene_) inScene_->hideArrows();
}

void SceneManager::showArrows() {
    if (inScene_) inScene_->showArrows();
}

std::optional<std::string> SceneManager::currentSceneId() const {
    if (!inScene_) return std::nullopt;
    return inScene_->id();
}

bool SceneManager::switching() const {
    // One term for each stage of a switch: the exit, the pause and the entry.
    return outScene_ != nullptr || pause_.running() || entering_;
}
