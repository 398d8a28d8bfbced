#include "scenes/PlayableScene.h"

#include <cstdio>

#include "engine/core/PointerEvent.h"
#include "managers/AnimatedDisplayUtil.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "utils/AreaMusic.h"
#include "utils/SoundManager.h"

namespace {
constexpr std::string_view NAVIGATE_BUTTON = "NavigateButton";
}

void PlayableScene::initItem(std::string_view name, Handler handler, bool visible,
                             bool removeWhenHidden) {
    engine::DisplayObject* object = getDisplayItem(name);
    if (!object) {
        std::fprintf(stderr, "scene %s has no hotspot %.*s\n", id().c_str(),
                     static_cast<int>(name.size()), name.data());
        return;
    }
    if (handler) {
        auto id =
            object->addEventListener(engine::PointerEvent::TAP,
                                     [handler = std::move(handler)](engine::Event&) { handler(); });
        hotspots_.push_back({object->weak_from_this(), id});
    }
    object->setVisible(visible);
    if (!visible && removeWhenHidden && object->parent()) object->parent()->removeChild(object);
}

void PlayableScene::hideArrows() {
    for (const auto& h : hotspots_) {
        auto object = h.object.lock();
        if (object && dynamic_cast<engine::Button*>(object.get())) object->setVisible(false);
    }
}

void PlayableScene::showArrows() {
    for (const auto& h : hotspots_) {
        auto object = h.object.lock();
        if (!object || !dynamic_cast<engine::Button*>(object.get())) continue;
        object->setVisible(true);
        if (object->className() == NAVIGATE_BUTTON) AnimatedDisplayUtil::animatedShow(*object);
    }
}

bool PlayableScene::arrowsPoppingIn() const {
    for (const auto& h : hotspots_) {
        auto object = h.object.lock();
        if (object && object->className() == NAVIGATE_BUTTON && object->visible() &&
            object->alpha() < 1)
            return true;
    }
    return false;
}

void PlayableScene::introFinished() {
    Scene::introFinished();
    std::string_view track = AreaMusic::trackFor(id(), GameStatus::getInstance().number("section"));
    if (!track.empty()) SoundManager::getInstance().cross(track);
}

void PlayableScene::removedHandler() {
    for (const auto& h : hotspots_) {
        if (auto object = h.object.lock()) object->removeEventListener(h.listener);
    }
    hotspots_.clear();
    Scene::removedHandler();
}

void PlayableScene::switchTo(std::shared_ptr<Scene> next, std::string outId, std::string inId) {
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::move(next), std::move(outId),
                                            std::move(inId));
}
