/*
 * Plays a close-up from its world row: the constructor builds the clip, initButtons wires it, and
 * the entered reaction runs after the base class has ended the entry. The back button takes its
 * own path through ItemScene.
 */
#include "scenes/WorldCloseup.h"

#include "world/ReactionRunner.h"
#include "world/World.h"

namespace {
constexpr std::string_view BACK_BUTTON = "backBtn";
}

WorldCloseup::WorldCloseup(std::shared_ptr<const World> world, const PlaceRow& row,
                           std::string roomId)
    : ItemScene(std::move(roomId)), world_(std::move(world)), row_(row) {
    setSceneClassName(row_.id);
    initScene(row_.sceneId, createClip(row_.clipClass));
}

void WorldCloseup::initButtons() {
    ItemScene::initButtons();
    // Runs before the rows are wired, so that their conditions see what these reactions changed.
    ReactionRunner::runAll(row_.built, *this);
    // The back button already has a handler from ItemScene; wiring its row too would run the
    // reaction twice per tap. Being skipped here, it needs its caption separately.
    initRows(row_, BACK_BUTTON);
    if (const HotspotRow* back = row_.hotspot(BACK_BUTTON)) captionHotspot(*back);
}

void WorldCloseup::introFinished() {
    ItemScene::introFinished();
    ReactionRunner::run(row_.entered, *this, nullptr);
}

void WorldCloseup::sceneBackHandler() {
    // Without a row for it, the back button does nothing.
    if (const HotspotRow* back = row_.hotspot(BACK_BUTTON))
        ReactionRunner::run(back->tap, *this, getDisplayItem(BACK_BUTTON));
}
