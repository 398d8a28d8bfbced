/*
 * Plays a place from its world row: the constructor creates the clip, initButtons wires the
 * hotspots, and the entered reaction follows the base class's end of the entry, music included.
 */
#include "scenes/WorldPlace.h"

#include "world/ReactionRunner.h"
#include "world/World.h"

WorldPlace::WorldPlace(std::shared_ptr<const World> world, const PlaceRow& row, std::string roomId)
    : PlayableScene(std::move(roomId)), world_(std::move(world)), row_(row) {
    setSceneClassName(row_.id);
    initScene(row_.sceneId, createClip(row_.clipClass));
}

void WorldPlace::initButtons() {
    PlayableScene::initButtons();
    // Comes before initRows, whose conditions must see the state these reactions leave.
    ReactionRunner::runAll(row_.built, *this);
    initRows(row_);
}

void WorldPlace::introFinished() {
    PlayableScene::introFinished();
    ReactionRunner::run(row_.entered, *this, nullptr);
}
