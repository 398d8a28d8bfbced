/*
 * Attaches one clip to a screen, plays its INTRO and OUTRO segments and turns the cues at their
 * ends into SCENE_IN and SCENE_OUT events. A concrete scene calls initScene first; playIntro and
 * playOutro then block input to the children and move the clip. If the clip cannot play a segment,
 * a zero-delay timer finishes it in place of the cue. Leaving the stage drops the clip, after
 * which look-ups return null and the play calls do nothing.
 */
#include "Scene.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/AssetLibrary.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "events/CorvaneEvent.h"
#include "managers/GameStatus.h"

// Building any scene overwrites the recorded room id, even with the default empty one.
Scene::Scene(std::string roomId) : roomId_(std::move(roomId)) {
    // Recorded for Continue Game, which builds the scene again with the same argument.
    GameStatus::getInstance().set("currentSceneRoomId", roomId_);
}

Scene::~Scene() = default;

// Does not return null, which initScene depends on when it dereferences the clip to listen to it.
std::shared_ptr<engine::Clip> Scene::createClip(std::string_view className) {
    auto clip = engine::Clip::create(engine::Platform::get().assets(), className);
    if (!clip) {
        engine::ContentFaults::report("asset library has no clip " + std::string(className));
        // An empty clip keeps the game going; the asset tests catch the missing class.
        auto empty = std::make_shared<engine::ClipDefinition>();
        // Keeps the requested name, so that later reports about missing labels still say which
        // class was wanted.
        empty->className = std::string(className);
        clip = std::make_shared<engine::Clip>(std::move(empty), nullptr);
    }
    return clip;
}

void Scene::initScene(std::string id, std::shared_ptr<engine::Clip> clip) {
    id_ = std::move(id);
    mainMovie_ = std::move(clip);
    introListener_ = {*mainMovie_, FINISHED_INTRO, [this](engine::Event&) { introFinished(); }};
    outroListener_ = {*mainMovie_, FINISHED_OUTRO, [this](engine::Event&) { outroFinished(); }};
    addChild(mainMovie_);
    // Comes last because the look-ups go through mainMovie_. During construction this virtual call
    // reaches the override of the class whose constructor is running, not one from a class derived
    // further.
    initButtons();
}

void Scene::playIntro(const std::string& id) {
    if (!mainMovie_) return;
    setMouseChildren(false);
    std::string label = "INTRO" + id;
    if (!mainMovie_->hasLabel(label)) {
        // A fault of the clip: say so and count the entry as done, so that the game goes on.
        engine::ContentFaults::report("clip " + mainMovie_->className() + " has no label " + label);
        // Goes through the member timer so that leaving the stage can still stop it.
        missingSegment_.start(0, [this] { introFinished(); });
        return;
    }
    mainMovie_->gotoAndPlay(label);
}

void Scene::playOutro(const std::string& id) {
    if (!mainMovie_) return;
    setMouseChildren(false);
    std::string label = "OUTRO" + id;
    // The label comes first, then the fixed frame: a clip of 17 frames qualifies for the fallback,
    // one of 16 does not.
    if (mainMovie_->hasLabel(label)) {
        mainMovie_->gotoAndPlay(label);
    } else if (mainMovie_->totalFrames() >= OUTRO_FALLBACK_FRAME) {
        mainMovie_->gotoAndPlay(OUTRO_FALLBACK_FRAME);
    } else {
        // Too short for the fallback (a stand-in for a missing clip): the exit counts as done.
        engine::ContentFaults::report("clip " + mainMovie_->className() + " has no label " + label);
        missingSegment_.start(0, [this] { outroFinished(); });
    }
}

void Scene::introFinished() {
    CorvaneEvent e(CorvaneEvent::SCENE_IN);
    // Listeners run while the children still take no input; afterwards input is on, even if a
    // listener switched it off.
    dispatchEvent(e);
    setMouseChildren(true);
}

void Scene::outroFinished() {
    // Input to the children stays off after the exit, unlike after the entry.
    CorvaneEvent e(CorvaneEvent::SCENE_OUT);
    dispatchEvent(e);
}

void Scene::onRemovedFromStage() { removedHandler(); }

void Scene::removedHandler() {
    // Stopped ahead of the clip test, so that no pending finish can fire after the scene has left
    // the stage.
    missingSegment_.stop();
    if (!mainMovie_) return;
    introListener_.cancel();
    outroListener_.cancel();
    removeChild(mainMovie_.get());
    mainMovie_.reset();
}

engine::Clip* Scene::background() const {
    return mainMovie_ ? mainMovie_->childAs<engine::Clip>("bg") : nullptr;
}

engine::Button* Scene::getBtn(std::string_view name) const {
    return mainMovie_ ? mainMovie_->childAs<engine::Button>(name) : nullptr;
}

engine::Clip* Scene::getClip(std::string_view name) const {
    return mainMovie_ ? mainMovie_->childAs<engine::Clip>(name) : nullptr;
}

engine::DisplayObject* Scene::getDisplayItem(std::string_view name) const {
    engine::Clip* bg = background();
    return bg ? bg->childByName(name) : nullptr;
}

engine::Button* Scene::getItemBtn(std::string_view name) const {
    // A cast of null gives null, so a missing clip, a missing "bg", an unknown name and a child of
    // another type all look the same to the caller.
    return dynamic_cast<engine::Button*>(getDisplayItem(name));
}

engine::Clip* Scene::getItem(std::string_view name) const {
    return dynamic_cast<engine::Clip*>(getDisplayItem(name));
}
