/*
 * Shows the area map and turns taps into travel. The room id given at construction is compared
 * with the places table twice: to choose the marker that stays, and to choose the scene the back
 * button returns to. The travel buttons ask carBroken first, while the back button does not, so
 * the player can leave the map with a broken car. Trips all end in travel, which builds the target
 * through SceneFactory and stays on the map if there is none.
 */
#include "scenes/Map.h"

#include <cstdio>

#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"

namespace {

struct Place {
    const char* room;
    const char* marker;
    const char* sceneClass;
    const char* entryId;
};

// Each area the map can be opened from: its marker, and where the back button leads.
constexpr Place places[] = {
    {"hospital", "mypos1", "Hospital01", "2"},
    {"house", "mypos2", "House01", "1"},
    {"office", "mypos3", "Office01", "1"},
    {"bridge", "mypos4", "Bridge01", "3"},
};

}  // namespace

// The base takes a copy and is initialised before room_, so moving roomId afterwards leaves the
// base's id intact.
Map::Map(std::string roomId) : ItemScene(roomId), room_(std::move(roomId)) {
    initScene("map", createClip("AssetMap"));
}

void Map::initButtons() {
    ItemScene::initButtons();
    initItem("houseBtn", [this] {
        if (!carBroken()) travel("House01", "1");
    });
    initItem("hospitalBtn", [this] { hospitalTapped(); });
    initItem("officeBtn", [this] {
        if (!carBroken()) travel("Office01", "1");
    });
    // Markers have no handler, and the ones that do not match are removed from the clip: for
    // "house" only "mypos2" remains.
    for (const Place& p : places) initItem(p.marker, {}, room_ == p.room);
}

void Map::sceneBackHandler() {
    for (const Place& p : places) {
        // A room id that is not in the table matches nothing, and back then does nothing.
        if (room_ == p.room) travel(p.sceneClass, p.entryId);
    }
}

// More than a test: when the car is broken it also shows the subtitle, so call it once per tap and
// only when a trip is really being tried.
bool Map::carBroken() {
    if (!GameStatus::getInstance().flag("isCarBroken")) return false;
    TextContentManager::getInstance().updateDiaSubtitle("car_broken_grand");
    return true;
}

void Map::hospitalTapped() {
    const GameStatus& s = GameStatus::getInstance();
    // The attack comes before the car test.
    if (s.flag("isOldGuyShown") && s.flag("isStoneMan") && s.flag("isFile") &&
        !s.flag("isAttacked")) {
        // Returns before carBroken, so the attack starts even with a broken car and without its
        // subtitle. Once "isAttacked" is set, the button is an ordinary trip again.
        travel("BeAttackedMovie", "");
        return;
    }
    if (!carBroken()) travel("Hospital01", "2");
}

void Map::travel(const char* sceneClass, const char* entryId) {
    auto next = SceneFactory::create(sceneClass);
    if (!next) {
        // The hospital, the office and the bridge join the world later.
        std::fprintf(stderr, "%s is not part of the game yet\n", sceneClass);
        return;
    }
    switchTo(std::move(next), "1", entryId);
}
