/*
 * Checks how the bridge rooms and the map look and react for a given saved state, using tables
 * whose rows pair a room and some field values with the expected outcome. Three tests only fill a
 * table and hand it to a helper of the base fixture. The last walks its own table, because it has
 * to tap a button and see which scene follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/WorldScenes.h"
#include "managers/SceneManager.h"

using namespace testing_support;

namespace {

// Adds nothing to its base; having its own name makes these tests a suite that
// --gtest_filter=Bridge.* can pick out.
class Bridge : public WorldScenes {};

// The first list of names must be there, the second must not. The Bridge06 rows show two flags
// working together: by default neither ladder1 nor ladder2 is there, isLadderBroken=false brings
// ladder1, and isLadderUseful=true on top of that puts ladder2 in its place.
TEST_F(Bridge, HotspotsAreShownOrTakenOutByTheStateTheyDependOn) {
    // isLadderBroken has to be spelled out, because a fresh record starts with it true.
    const State arrived = {{"section", "4"}, {"isLadderBroken", "false"}, {"isToolcaseFallen", "false"}};
    const std::vector<HotspotCase> table = {
        // By the car in the first visit, by the gate in the past until the shot.
        {"Bridge01", "", {{"section", "1"}, {"isCarBroken", "true"}}, {"btn01", "btn02", "mapBtn", "car", "stick", "bg"}, {"gate"}},
        {"Bridge01", "", {{"section", "4"}}, {"btn01", "btn02", "gate", "stick"}, {"mapBtn", "car"}},
        {"Bridge01", "", {{"section", "4"}, {"isShoot", "true"}}, {"car"}, {"gate", "mapBtn"}},
        {"Bridge01", "", {{"section", "5"}, {"isShoot", "true"}}, {"car"}, {"gate", "mapBtn"}},
        {"Bridge01_0", "", {}, {"man", "backBtn"}, {}},
        {"Bridge01_1", "", {}, {"gate", "backBtn"}, {"glow"}},
        {"Bridge01_1", "yes", {{"isGateOpenning", "true"}}, {"glow", "backBtn"}, {"gate"}},
        {"Bridge01_1", "", {{"isGateOpened", "true"}}, {"gate"}, {}},
        // The ladder starts broken and the tool case lying at its foot.
        {"Bridge02", "", {}, {"btn01", "ladder", "toolcase"}, {"ladder2"}},
        {"Bridge02", "", {{"isToolcase", "true"}}, {"ladder"}, {"toolcase", "ladder2"}},
        {"Bridge02", "", arrived, {"ladder2"}, {"ladder", "toolcase"}},
        {"Bridge03", "", {}, {"btn01", "btn02", "tire", "cover"}, {}},
        {"Bridge03", "", {{"isTire", "true"}}, {"cover"}, {"tire"}},
        {"Bridge03", "", {{"isTire", "true"}, {"section", "4"}}, {"tire"}, {}},
        {"Bridge03_0", "", {{"isTire", "true"}}, {"btn01", "btn02", "backBtn"}, {"tire"}},
        {"Bridge03_0", "", {{"isTire", "true"}, {"section", "4"}}, {"tire"}, {}},
        {"Bridge03_1", "", {}, {"tire", "cover"}, {}},
        {"Bridge03_1", "", {{"isTire", "true"}}, {"cover"}, {"tire"}},
        {"Bridge04", "", arrived, {"btn01", "btn02", "btn03", "doorbtn"}, {}},
        {"Bridge05", "", {}, {"btn01"}, {}},
        // The top of the ladder: broken, whole but loose, or made safe.
        {"Bridge06", "", {}, {"btn01", "ladderbtn"}, {"ladder1", "ladder2"}},
        {"Bridge06", "", {{"isLadderBroken", "false"}}, {"ladder1"}, {"ladder2"}},
        {"Bridge06", "", {{"isLadderBroken", "false"}, {"isLadderUseful", "true"}}, {"ladder2"}, {"ladder1"}},
        {"Bridge06_0", "", {}, {"ladderbtn", "backBtn"}, {"ladder1", "ladder2"}},
        {"Bridge06_0", "", {{"isLadderBroken", "false"}}, {"ladder1"}, {"ladder2"}},
        {"Bridge06_0", "", {{"isLadderBroken", "false"}, {"isLadderUseful", "true"}}, {"ladder2"}, {"ladder1"}},
        {"Bridge07", "", {{"section", "3"}}, {"btn01"}, {"rifle"}},
        {"Bridge07", "", {{"section", "4"}}, {"rifle"}, {}},
        {"Bridge07", "", {{"section", "4"}, {"isRifle", "true"}}, {"btn01"}, {"rifle"}},
        {"Map", "bridge", {}, {"mypos4", "hospitalBtn", "houseBtn", "backBtn"}, {"mypos1", "mypos2", "mypos3"}},
    };
    expectHotspots(table);
}

// The number tells two looks of one item apart. Bridge01's bg is 2 in section 4, but 1 again once
// isShoot is true. The same state can differ between rooms: with the tire cover open in section 4,
// Bridge03 expects 1 and Bridge03_1 expects 2.
TEST_F(Bridge, TheBackdropTheCarTheGateAndTheCoverShowTheStateWhenBuilt) {
    const std::vector<BuiltCase> table = {
        {"Bridge01", "", {{"section", "1"}, {"isCarBroken", "true"}}, "bg", 1, false},
        {"Bridge01", "", {{"section", "1"}, {"isCarBroken", "true"}}, "stick", 1, false},
        {"Bridge01", "", {{"section", "1"}, {"isCarBroken", "true"}}, "car", 1, false},
        {"Bridge01", "", {{"section", "1"}}, "car", 2, false},
        {"Bridge01", "", {{"section", "4"}}, "bg", 2, false},
        {"Bridge01", "", {{"section", "4"}}, "stick", 2, false},
        {"Bridge01", "", {{"section", "4"}, {"isShoot", "true"}}, "bg", 1, false},
        {"Bridge01", "", {{"section", "5"}, {"isShoot", "true"}}, "stick", 1, false},
        {"Bridge01_1", "", {}, "gate", 1, false},
        {"Bridge01_1", "", {{"isGateOpened", "true"}}, "gate", 2, false},
        {"Bridge03", "", {}, "cover", 1, false},
        {"Bridge03", "", {{"isTireCoverOpen", "true"}}, "cover", 2, false},
        {"Bridge03", "", {{"isTireCoverOpen", "true"}, {"section", "4"}}, "cover", 1, false},
        {"Bridge03_0", "", {{"isTireCoverOpen", "true"}}, "cover", 2, false},
        {"Bridge03_0", "", {{"isTireCoverOpen", "true"}, {"section", "4"}}, "cover", 1, false},
        {"Bridge03_1", "", {}, "cover", 1, false},
        {"Bridge03_1", "", {{"isTireCoverOpen", "true"}, {"section", "4"}}, "cover", 2, false},
    };
    expectBuilt(table);
}

TEST_F(Bridge, EveryCutsceneClipSendsItsCuesOnTheirFrames) {
    const std::vector<CueCase> table = {
        {"AssetBeAttackedMovie", 14, {}, 0, 120, 122},
        {"AssetWakeMovie", 14, {30}, 3, 300, 302},
        {"AssetUseStoneMovie", 14, {30}, 3, 280, 282},
        {"AssetEndUseStoneMovie", 14, {40}, 1, 160, 162},
        {"AssetEndUseStoneNoPlateMovie", 14, {40}, 1, 140, 142},
        {"AssetBeAttackedMirrorMovie", 14, {50}, 1, 160, 162},
        {"AssetFinishTaskMovie", 14, {}, 0, 120, 122},
        {"AssetDropToolMovie", 14, {}, 0, 100, 102},
    };
    expectCues(table);
}

// The map's hospital button: the attack comes before the car is looked at, and only once.
TEST_F(Bridge, TheMapsHospitalButtonPlaysTheAttackOnceTheCluesAreFound) {
    struct Case {
        const char* room;
        State state;
        const char* button;
        /// The scene the tap switches to, or "" when the map stays.
        const char* target;
    };
    // All three are needed for the attack: the row that leaves out isFile goes straight to
    // Hospital01.
    const State clues = {{"isOldGuyShown", "true"}, {"isStoneMan", "true"}, {"isFile", "true"}};
    // Takes both lists by value, so clues stays unchanged for the other rows. It appends without
    // looking for a name that is already there.
    auto with = [](State state, State more) {
        state.insert(state.end(), more.begin(), more.end());
        return state;
    };
    // The rows fix the order of the checks. With the clues found and no attack yet, the attack
    // plays even if the car is broken; after it, a broken car keeps the map in place and a whole
    // one lets the hospital be reached.
    const std::vector<Case> table = {
        {"office", clues, "hospitalBtn", "BeAttackedMovie"},
        {"office", with(clues, {{"isCarBroken", "true"}}), "hospitalBtn", "BeAttackedMovie"},
        {"office", with(clues, {{"isAttacked", "true"}, {"isCarBroken", "true"}}), "hospitalBtn", ""},
        {"office", with(clues, {{"isAttacked", "true"}}), "hospitalBtn", "Hospital01"},
        {"office", {{"isOldGuyShown", "true"}, {"isStoneMan", "true"}}, "hospitalBtn", "Hospital01"},
        {"office", clues, "houseBtn", "House01"},
        {"bridge", {{"isAttacked", "true"}, {"isCarBroken", "true"}}, "backBtn", "Bridge01"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(trace(c.button, c.state));
        // Set before the map is built, so that whatever it reads while being built or tapped is
        // already in place.
        apply(c.state);
        auto map = build("Map", c.room);
        ASSERT_TRUE(map);
        map->playIntro("1");
        tp->ticks(12);
        engine::DisplayObject* button = map->getDisplayItem(c.button);
        ASSERT_TRUE(button);
        tap(*button);
        // Null means no scene was entered; the comparison turns it into the empty target.
        Scene* next = SceneManager::getInstance().inScene();
        EXPECT_EQ(next ? next->sceneClassName() : "", c.target);
        // Clears the scene entered in this row, so that the next row's null check is not answered
        // by an old scene. The map leaves the stage while its owner still holds it.
        SceneManager::reset();
        stageRoot->removeChild(map.get());
    }
}

}  // namespace
