/*
 * Keeps one list of the hotspots that hear taps and drives the scene's buttons from it. initItem
 * and listen fill the list, initRows does so from the rows of a place, hideArrows and showArrows
 * walk it, and removedHandler empties it. Entries hold their object weakly, so the walks must lock
 * it and skip those that are gone. The end of the entry also chooses the area's music, and
 * switchTo hands the change of scene to SceneManager.
 */
#include "scenes/PlayableScene.h"

#include <cstdio>

#include "engine/core/PointerEvent.h"
#include "engine/platform/ContentFaults.h"
#include "engine/timeline/Clip.h"
#include "managers/GameStatus.h"
#include "world/ReactionRunner.h"
#include "world/SceneConditions.h"
#include "world/WorldRows.h"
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
        engine::ContentFaults::report("scene " + id() + ": its clip has no hotspot " +
                                      std::string(name));
        return;
    }
    // Without a handler the object never enters hotspots_, so hiding and showing the arrows leaves
    // it alone.
    if (handler) listen(*object, std::move(handler));
    object->setVisible(visible);
    // Hiding alone would not last for a button with a handler: showArrows makes every registered
    // button that still exists visible again. Taking it out of its parent keeps it off the screen.
    if (!visible && removeWhenHidden && object->parent()) object->parent()->removeChild(object);
}

void PlayableScene::listen(engine::DisplayObject& object, Handler handler) {
    engine::Subscription tap(object, engine::PointerEvent::TAP,
                             [handler = std::move(handler)](engine::Event&) { handler(); });
    // The weak pointer leaves ownership with the display tree; registering a hotspot does not keep
    // a removed object alive.
    hotspots_.push_back({object.weak_from_this(), std::move(tap)});
}

void PlayableScene::initRows(const PlaceRow& place, std::string_view except) {
    SceneConditions conditions(roomId());
    for (const HotspotRow& row : place.hotspots) {
        if (row.name == except) continue;
        Handler handler;
        if (!row.tap.empty()) {
            // The handler keeps a reference to the row, not a copy, so the place must outlive the
            // scene's subscriptions. The hotspot is looked up by name again at each tap.
            handler = [this, &row] { ReactionRunner::run(row.tap, *this, getDisplayItem(row.name)); };
        }
        // The condition is tested once, while the scene is being wired; a later change of the game
        // state does not bring a removed hotspot back.
        initItem(row.name, std::move(handler), row.shown.holds(conditions));
        captionHotspot(row);
    }
    engine::Clip* bg = background();
    if (!bg) return;
    // Collected first and removed afterwards, because removing a child while walking the children
    // would disturb the loop.
    std::vector<engine::DisplayObject*> unwired;
    for (const auto& child : bg->children()) {
        bool button = dynamic_cast<engine::Button*>(child.get()) != nullptr;
        // Only buttons are pruned; other children without a row may be plain scenery. The excepted
        // button is spared because the caller wires it itself, as WorldCloseup does with its back
        // button.
        if (button && child->name() != except && !place.hotspot(child->name()))
            unwired.push_back(child.get());
    }
    for (engine::DisplayObject* child : unwired) {
        // Reported before the removal, since the raw pointer may not outlive it.
        engine::ContentFaults::report("scene " + place.id + ": hotspot " + child->name() +
                                      " of its clip has no row");
        bg->removeChild(child);
    }
}

void PlayableScene::captionHotspot(const HotspotRow& row) {
    engine::DisplayObject* object = getDisplayItem(row.name);
    if (!object) return;
    // Any language value other than "en" takes the Chinese caption.
    const std::string& caption =
        GameStatus::getInstance().language == "en" ? row.captionEn : row.captionCn;
    // A player never sees a hotspot's code name: without a caption a placeholder shows none.
    if (auto* button = dynamic_cast<engine::Button*>(object)) {
        button->setCaption(caption);
    } else if (auto* clip = dynamic_cast<engine::Clip*>(object)) {
        clip->setCaption(caption);
    }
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

// Judged by opacity: a visible navigation arrow at alpha 0.4 counts as popping in, one at 1 does
// not, and a hidden one is ignored.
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
    // An empty track means no change, so whatever is playing goes on.
    if (!track.empty()) SoundManager::getInstance().cross(track);
}

void PlayableScene::removedHandler() {
    // Drops the subscriptions along with the entries, so no tap reaches a handler of a scene that
    // has left.
    hotspots_.clear();
    Scene::removedHandler();
}

void PlayableScene::switchTo(std::shared_ptr<Scene> next, std::string outId, std::string inId) {
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::move(next), std::move(outId),
                                            std::move(inId));
}
