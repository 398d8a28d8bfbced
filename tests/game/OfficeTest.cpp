/*
 * Drives the office scenes of the game through a GameWorldStage fixture. A test puts status values
 * in place with apply, builds a scene by id and room id, and then reads its children or taps them.
 * Progress is judged from three places: the children on stage, the values in GameStatus, and the
 * scene SceneManager is bringing in. Status and managers are shared across the program, so loops
 * apply a fresh state for each row and take the built scene off the stage again. The last test
 * checks the clips themselves, including the frame numbers that the lift test relies on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "game/GameWorldStage.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "movies/office/LiftMovingMovie.h"
#include "scenes/office/CodeBoxCloseup.h"
#include "scenes/office/KeypadCloseup.h"
#include "utils/ColorLightUtil.h"

using testing_support::cueFrames;
using testing_support::HotspotCase;
using testing_support::State;

namespace {

// Adds child lookups and a scene-switch probe to the shared fixture. The lookups are static
// because they depend only on the scene passed in.
class Office : public testing_support::GameWorldStage {
protected:
    /// A child of the scene: under "bg", else at the top of its clip.
    static engine::DisplayObject* part(const Scene& scene, const std::string& name) {
        // The scene's own display items are tried first; only when that gives null is the name
        // looked up directly on the main clip, as with children that are not under "bg".
        if (engine::DisplayObject* o = scene.getDisplayItem(name)) return o;
        return scene.mainMovie()->childByName(name);
    }
    // Gives null both when the child is missing and when it is not a Clip, since dynamic_cast
    // passes a null through. Tests use it for names that must be clips, such as "signer".
    static engine::Clip* clipPart(const Scene& scene, const std::string& name) {
        return dynamic_cast<engine::Clip*>(part(scene, name));
    }
    /// The scene that the last switch brings in, once it has had time to.
    std::string sceneEntered() {
        // Asking has a side effect: the clock moves on 60 ticks, so clips and fades advance as
        // well. Check anything that depends on the current frame before calling this.
        tp->ticks(60);
        Scene* in = SceneManager::getInstance().inScene();
        // An empty string means that no scene is coming in, which is how tests assert that a tap
        // opened nothing.
        return in ? in->id() : "";
    }
};

// Each row gives a scene, a room id, the status values to set, the hotspots expected to be there
// and those expected to be gone. Rows often come in pairs that differ by one flag. The gun in
// Office08, for example, is absent at first, appears with isOldGuyShown, and goes again once isGun
// is set too. A row names only the hotspots it is about: the first Office06 row lists liftBtn, the
// next just the keyboard.
TEST_F(Office, HotspotsAreShownOrTakenOutByTheStateTheyDependOn) {
    const std::vector<HotspotCase> table = {
        {"Office01", "", {}, {"mapBtn", "doorBtn"}, {}},
        {"Office03", "", {}, {"lighter", "key", "doorBtn"}, {}},
        {"Office03", "", {{"isLighter", "true"}, {"isLiftKey", "true"}}, {"doorBtn"}, {"lighter", "key"}},
        {"Office04_0", "1", {}, {"floor1", "floor2", "smalldoor", "backBtn"}, {"floorB"}},
        {"Office04_0", "2", {{"isLiftUnlocked", "true"}}, {"floor1", "floor2", "floorB"}, {}},
        {"Office06", "", {}, {"liftBtn", "keyboardbtn", "btn01"}, {"keyboard"}},
        {"Office06", "", {{"isOfficeKeyboard", "true"}}, {"keyboard"}, {}},
        {"Office06", "", {{"isOfficeKeyboard", "true"}, {"isOfficeUnlocked", "true"}}, {}, {"keyboard"}},
        {"Office06_0", "", {}, {"backBtn"}, {"keyboard"}},
        {"Office06_0", "", {{"isOfficeKeyboard", "true"}}, {"keyboard"}, {}},
        {"Office08", "", {}, {"btn01", "labelbtn02", "labelbtn03", "doorbtn02", "doorbtn03"}, {"gun", "stone", "broken"}},
        {"Office08", "", {{"isOldGuyShown", "true"}}, {"gun", "stone"}, {"broken"}},
        {"Office08", "", {{"isOldGuyShown", "true"}, {"isGun", "true"}, {"isTimeStonePicked", "true"}}, {}, {"gun", "stone"}},
        {"Office08", "", {{"isOldGuyShown", "true"}, {"isTimeStone", "true"}}, {"gun"}, {"stone"}},
        {"Office08", "", {{"isTimeRoomBroken", "true"}}, {"broken"}, {}},
        {"Office09", "", {}, {"blueglass", "redglassset", "greenglassset", "redlight", "greenlight", "chamberdoor"},
         {"blueglassset", "bluelight", "chamberdooropen", "stone"}},
        {"Office09", "", {{"isBlueGlass", "true"}, {"isRedGlassSet", "false"}}, {"greenlight"},
         {"blueglass", "redglassset", "redlight"}},
        {"Office09", "", {{"isBlueGlassSet", "true"}}, {"blueglassset", "bluelight"}, {"blueglass"}},
        {"Office09", "", {{"isBlueGlassOnWall", "true"}}, {}, {"blueglass", "blueglassset"}},
        {"Office09", "", {{"isLightChamberOpen", "true"}, {"isLightStone", "true"}}, {"chamberdooropen", "stone"}, {"chamberdoor"}},
        {"Office09", "", {{"isLightStone", "true"}, {"isLightStonePicked", "true"}}, {}, {"stone"}},
        {"Office09_0", "", {{"isGreenGlassSet", "false"}}, {"redlight", "chamberdoor", "scopebtn"}, {"greenlight", "bluelight"}},
        {"Office09_1", "", {}, {"redglassset", "greenglassset"}, {"blueglassset"}},
        {"Office09_2", "", {{"isBlueGlassSet", "true"}}, {"redlight", "bluelight", "comparelight", "checklight", "mixlight"}, {}},
        {"Office10", "", {}, {"note", "boxdoor", "redray", "boxbtn", "raybtn"}, {"redglass", "greenglass", "blueglass"}},
        {"Office10", "", {{"isNote", "true"}, {"isOfficeBoxOpened", "true"}, {"isGreenGlassOnWall", "true"}}, {"greenglass"},
         {"note", "boxdoor", "redray", "redglass", "blueglass"}},
        {"Office10_0", "", {}, {"door"}, {"file"}},
        {"Office10_0", "", {{"isOfficeBoxOpened", "true"}}, {"file"}, {"door"}},
        {"Office10_0", "", {{"isOfficeBoxOpened", "true"}, {"isFile", "true"}}, {}, {"door", "file"}},
        {"Office10_1", "", {{"isRedGlassOnWall", "true"}}, {"redglass", "redray"}, {"greenglass", "blueglass"}},
        {"Office11", "", {{"section", "2"}}, {"stone", "doorbtn"}, {}},
        {"Office11", "", {{"section", "3"}}, {"doorbtn"}, {"stone"}},
        {"Office11", "", {{"section", "2"}, {"isTimeStonePicked", "true"}}, {}, {"stone"}},
        {"Map", "office", {}, {"mypos3", "officeBtn", "backBtn"}, {"mypos1", "mypos2", "mypos4"}},
    };
    // The comparison itself is done by the fixture, so a new case needs only a new row.
    checkHotspots(table);
}

// One expectation about one child of a freshly built scene. Visibility is checked in each row,
// while frame, label and opacity have a value that switches their check off. Opacity needs a
// negative number for that, because 0 is a real expectation here.
struct PartCase {
    const char* scene;
    // The room id given to build: a floor for the lift scenes, a ride such as "2-B" for
    // LiftMovingMovie, and empty for scenes that are not told apart by room.
    const char* room;
    State state;
    const char* child;
    /// The frame the child rests on (0: not checked), or its label ("": not checked).
    int frame;
    const char* label;
    bool visible;
    /// Its opacity, or a negative number when not checked.
    float alpha;
};

// Checks that a scene reads the status while it is being built, with no ticks or taps needed.
// Several Office04_0 rows expect a floor button to be visible with opacity 0: it is present but
// unlit, and the panel test further down shows it going to 1 when tapped.
TEST_F(Office, ChildrenShowTheStateWhenTheSceneIsBuilt) {
    const State unlocked = {{"isLiftUnlocked", "true"}};
    const std::vector<PartCase> table = {
        {"Office04", "1", {}, "signer", 0, "1", true, -1},
        {"Office04", "2", {}, "signer", 0, "2", true, -1},
        {"Office04", "B", {}, "signer", 0, "B", true, -1},
        {"Office04", "1", {}, "smalldoor", 1, "", true, -1},
        {"Office04", "1", unlocked, "smalldoor", 2, "", true, -1},
        {"Office04", "1", unlocked, "floor1", 0, "", false, -1},
        {"Office04", "2", unlocked, "floorB", 0, "", false, -1},
        {"Office04_0", "B", unlocked, "signer", 0, "B", true, -1},
        {"Office04_0", "B", unlocked, "smalldoor", 2, "", true, -1},
        {"Office04_0", "2", {}, "floor1", 0, "", true, 0},
        {"Office04_0", "2", unlocked, "floorB", 0, "", true, 0},
        {"LiftKeyMovie", "2", {}, "signer", 0, "2", true, -1},
        {"LiftMovingMovie", "2-B", unlocked, "signer", 0, "2", true, -1},
        {"LiftMovingMovie", "2-B", unlocked, "smalldoor", 2, "", true, -1},
        {"LiftMovingMovie", "2-B", unlocked, "floorB", 0, "", true, -1},
        {"LiftMovingMovie", "2-B", unlocked, "floor1", 0, "", false, -1},
        {"LiftMovingMovie", "2-B", {}, "floorB", 0, "", false, -1},
        {"Office06", "", {}, "light", 1, "", true, -1},
        {"Office06", "", {{"isOfficeKeyboard", "true"}}, "light", 2, "", true, -1},
        {"Office06", "", {{"isOfficeKeyboard", "true"}, {"isOfficeUnlocked", "true"}}, "light", 3, "", true, -1},
        {"Office06_0", "", {{"isOfficeKeyboard", "true"}}, "light", 2, "", true, -1},
        {"Office09", "", {{"rgbColorAlphas", "0.25,0.5,0.75"}}, "redlight", 0, "", true, 0.25F},
        {"Office09", "", {{"rgbColorAlphas", "0.25,0.5,0.75"}}, "greenlight", 0, "", true, 0.5F},
        {"Office09_0", "", {{"rgbColorAlphas", "0,1,1"}}, "redlight", 0, "", true, 0},
        {"Office10", "", {}, "redray", 1, "", true, -1},
        {"Office10", "", {{"isBlueGlassOnWall", "true"}}, "redray", 2, "", true, -1},
        {"Office10_1", "", {{"isBlueGlassOnWall", "true"}}, "redray", 2, "", true, -1},
        {"Office10_1", "", {{"isGreenGlassOnWall", "true"}}, "redray", 1, "", false, -1},
        {"OldGuy1MirrorMovie", "", {}, "stone", 0, "", true, -1},
        {"OldGuy1MirrorMovie", "", {{"isTimeStonePicked", "true"}}, "stone", 0, "", false, -1},
    };
    for (const PartCase& c : table) {
        // The trace names the scene, room and child, plus the first status value of the row, to
        // tell apart rows that share a child.
        SCOPED_TRACE(std::string(c.scene) + " " + c.room + " " + c.child +
                     (c.state.empty() ? "" : " with " + c.state[0].first));
        apply(c.state);
        auto scene = build(c.scene, c.room);
        // With no scene there is nothing to look at, so the loop goes on to the next row. The
        // ASSERT lines below differ: they end the whole test at the first failure.
        if (!scene) continue;
        engine::DisplayObject* child = part(*scene, c.child);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->visible(), c.visible);
        if (c.alpha >= 0) {
            EXPECT_FLOAT_EQ(child->alpha(), c.alpha);
        }
        // Only clips have frames and labels, so the cast is made just for rows that ask for one. A
        // plain child can still be checked for visibility and opacity.
        if (c.frame || *c.label) {
            auto* clip = dynamic_cast<engine::Clip*>(child);
            ASSERT_TRUE(clip);
            // The clip must be at rest. If it were playing, it could be on the expected frame
            // merely by chance.
            EXPECT_FALSE(clip->isPlaying());
            if (c.frame) {
                EXPECT_EQ(clip->currentFrame(), c.frame);
            }
            if (*c.label) {
                EXPECT_EQ(clip->currentLabel(), c.label);
            }
        }
        // Takes the scene off the stage before the next row, so that scenes do not pile up.
        stageRoot->removeChild(scene.get());
    }
}

// The floor has 36 tiles, six for each of the six digits. A tile is named "p", then the digit's
// position from 0, then the digit less one. A digit above zero hides its tile and a zero hides
// none. For "305601" the 3 at position 0 hides p02, the 5 at position 2 hides p24, the 6 at
// position 3 hides p35 and the 1 at position 5 hides p50.
TEST_F(Office, TheFloorTilesLeaveOutOneTileForEachDigitOfTheCodeAboveZero) {
    struct Case {
        const char* code;
        std::set<std::string> hidden;
    };
    // The last row is a malformed code: it is too short and has a letter, and it must leave the
    // whole floor showing, even for its leading digits 1 and 2.
    for (const Case& c : std::vector<Case>{{"305601", {"p02", "p24", "p35", "p50"}},
                                           {"000000", {}},
                                           {"666666", {"p05", "p15", "p25", "p35", "p45", "p55"}},
                                           {"12x", {}}}) {
        SCOPED_TRACE(c.code);
        apply({{"pswdOnFloor", c.code}});
        auto office = build("Office10");
        ASSERT_TRUE(office);
        auto* floor = office->getDisplayItem("floor")->asContainer();
        ASSERT_TRUE(floor);
        // The count is checked first, because the loop below would pass on an empty floor for the
        // code "000000".
        ASSERT_EQ(floor->numChildren(), 36u);
        for (const auto& tile : floor->children())
            EXPECT_EQ(tile->visible(), !c.hidden.count(tile->name())) << tile->name();
        stageRoot->removeChild(office.get());
    }
}

// Wheel k shows digit k of the code, on the frame one above the digit, since frames count from 1.
// So 0 rests on frame 1, 6 on frame 7, and "061234" gives 1, 7, 2, 3, 4, 5.
TEST_F(Office, TheOpeningBoxShowsTheSolvedCodeOnItsWheels) {
    apply({{"pswdOnFloor", "061234"}});
    auto movie = build("BoxOpenMovie");
    ASSERT_TRUE(movie);
    std::vector<int> frames;
    // The wheels btn0 to btn5 sit inside the "door" clip, so they are looked up there and not on
    // the scene.
    for (int k = 0; k < 6; ++k) frames.push_back(clipPart(*movie, "door")->childAs<engine::Clip>("btn" + std::to_string(k))->currentFrame());
    EXPECT_EQ(frames, (std::vector<int>{1, 7, 2, 3, 4, 5}));
}

// Covers the mixing arithmetic first, then the effect of the glasses on it, and last the
// comparison with the target colour.
TEST_F(Office, ColoursMixTheLevelsOfTheChannelsWhoseGlassIsInItsSlot) {
    struct Case {
        ColorLightUtil::Levels levels;
        int color;
    };
    // Levels run from 0 to 1 in the order red, green, blue. Each is scaled by 255, rounded and
    // packed into one byte: 0.25 gives 63.75, so 0x40; 0.5 gives 127.5, so 0x80; 0.75 gives
    // 191.25, so 0xBF. Cutting off the fraction instead would give 0x3F and 0x7F.
    for (const Case& c : std::vector<Case>{{{0.25, 0.5, 0.75}, 0x4080BF},
                                           {{1, 1, 1}, 0xFFFFFF},
                                           {{0, 0, 0}, 0},
                                           {{0.75, 0, 0.25}, 0xBF0040}}) {
        EXPECT_EQ(ColorLightUtil::getColor(c.levels), c.color);
    }
    // Starts from fresh status values, where the red and green glasses are in and their levels are
    // full. A channel without its glass counts as 0 whatever its level.
    GameStatus::reset();
    EXPECT_EQ(ColorLightUtil::getRGBColor(), 0xFFFF00) << "the blue glass starts out of its slot";
    GameStatus::getInstance().set("isBlueGlassSet", true);
    GameStatus::getInstance().set("isRedGlassSet", false);
    EXPECT_EQ(ColorLightUtil::getRGBColor(), 0x00FFFF);
    EXPECT_FALSE(ColorLightUtil::checkLights()) << "no mixture recorded yet";
    // Copies the target into rgbColor, the recorded mixture, so that the two are equal and
    // checkLights has a match to report.
    GameStatus::getInstance().set("rgbColor", static_cast<int>(GameStatus::getInstance().number("compareColor")));
    EXPECT_TRUE(ColorLightUtil::checkLights());
}

// Builds the comparison close-up once with a matching mixture and once with the blue glass out.
// The target is the colour of the levels 0.25, 0.5 and 0.75, so the two agree exactly when all
// three glasses are in.
TEST_F(Office, TheComparisonTintsTheTargetAndTheMixtureAndTheCheckLightRestsOnAMatch) {
    const engine::Color target{0x40, 0x80, 0xBF, 255};
    for (bool blueSet : {true, false}) {
        SCOPED_TRACE(blueSet ? "matching" : "blue glass out");
        // The target goes in as decimal text, here 4227263 for 0x4080BF, because apply takes its
        // values as strings.
        apply({{"compareColor", std::to_string(0x4080BF)}, {"rgbColorAlphas", "0.25,0.5,0.75"},
               {"isBlueGlassSet", blueSet ? "true" : "false"}});
        auto comparison = build("Office09_2");
        ASSERT_TRUE(comparison);
        EXPECT_EQ(part(*comparison, "comparelight")->tint(), target);
        EXPECT_EQ(part(*comparison, "checklight")->tint(), target);
        // Without its glass the blue byte drops to 0, while red and green keep their levels.
        const engine::Color mixture = blueSet ? target : engine::Color{0x40, 0x80, 0, 255};
        EXPECT_EQ(part(*comparison, "mixlight")->tint(), mixture);
        // Nothing above sets rgbColor, so this shows that building the scene records the mixture.
        // Later match checks compare that recorded value.
        EXPECT_EQ(GameStatus::getInstance().number("rgbColor"), blueSet ? 0x4080BF : 0x408000);
        engine::Clip* check = clipPart(*comparison, "checklight");
        EXPECT_EQ(check->isPlaying(), !blueSet) << "it blinks until the lights match";
        // The frame is checked only when the clip is stopped; a blinking clip has no fixed frame
        // to expect.
        if (blueSet) {
            EXPECT_EQ(check->currentFrame(), 1);
        }
        stageRoot->removeChild(comparison.get());
    }
}

// Enters one digit too many, confirms, then takes the extra digit back and confirms again. This
// covers the missing length limit, the rejection and the correction in one run.
TEST_F(Office, TheKeypadTakesAnyNumberOfDigitsAndOpensOnlyToTheCardsCode) {
    // The flag isOfficeKeyboard is needed because the close-up has no "keyboard" child without it,
    // and the lookup below would then fail.
    apply({{"isOfficeKeyboard", "true"}, {"pswdOnCard", "012345"}});
    auto keypad = std::dynamic_pointer_cast<KeypadCloseup>(build("Office06_0"));
    ASSERT_TRUE(keypad);
    auto* keyboard = keypad->getDisplayItem("keyboard")->asContainer();
    auto press = [&](const char* key) { tap(*keyboard->childByName(key)); };
    engine::Clip* light = keypad->getItem("light");
    press("keycancel");
    EXPECT_EQ(keypad->entered(), "") << "cancel on no digits does nothing";
    // Pressing key5 twice makes seven digits, one more than the code, and shows that entry does
    // not stop at the length of the code.
    for (const char* key : {"key0", "key1", "key2", "key3", "key4", "key5", "key5"}) press(key);
    EXPECT_EQ(keypad->entered(), "0123455");
    EXPECT_EQ(light->currentLabel(), "TAP");
    press("keyconfirm");
    EXPECT_EQ(light->currentLabel(), "WRONG");
    EXPECT_EQ(keypad->entered(), "0123455") << "a wrong code stays entered";
    // Runs the clock on to prove that the wrong code starts no scene change, even a delayed one.
    EXPECT_EQ(sceneEntered(), "");
    // Cancel removes just the last digit, so "0123455" becomes "012345" and the next confirm
    // matches the card.
    press("keycancel");
    press("keyconfirm");
    EXPECT_EQ(sceneEntered(), "OfficeKeyOpenMovie");
}

// The code is chosen equal to the starting position of the wheels, so the test can tell a check
// made on entry from one made on a tap.
TEST_F(Office, TheBoxWheelsStartAtZeroAndTurnRoundAndTheCodeOpensTheBox) {
    apply({{"pswdOnFloor", "000000"}});
    auto box = std::dynamic_pointer_cast<CodeBoxCloseup>(build("Office10_0"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->entered(), "000000");
    // The wheels already match here. That nothing opens shows that the code is compared only after
    // a wheel is tapped.
    EXPECT_EQ(sceneEntered(), "") << "six zeros on entry open nothing";
    // Wheels are numbered from 0, so btn4 is the fifth one and changes the fifth character of the
    // entry.
    auto* wheel = box->getDisplayItem("door")->asContainer()->childByName("btn4");
    for (int i = 0; i < 6; ++i) tap(*wheel);
    EXPECT_EQ(box->entered(), "000060");
    EXPECT_EQ(sceneEntered(), "");
    // The seventh tap wraps the wheel from 6 to 0. Each wheel therefore has seven positions, and
    // the entry is "000000" again, this time reached by a tap, so the box opens.
    tap(*wheel);
    EXPECT_EQ(box->entered(), "000000") << "past 6 the wheel comes back to 0";
    EXPECT_EQ(sceneEntered(), "BoxOpenMovie");
}

// Starts with the levels already on the target and the chamber closed, then taps a control that
// cannot move. The tap alone must trigger the mixing and the check.
TEST_F(Office, EveryControlTapMixesTheLightsAgainAndAMatchOpensTheChamberOnce) {
    const int target = ColorLightUtil::getColor({1, 0.5, 0.75});
    apply({{"compareColor", std::to_string(target)}, {"rgbColorAlphas", "1,0.5,0.75"}, {"isBlueGlassSet", "true"}});
    auto box = build("Office09_1");
    ASSERT_TRUE(box);
    // The three controls are named "control" plus the channel, and each holds its own "leftbtn",
    // "rightbtn" and "bar".
    auto control = [&](const char* channel) { return box->getDisplayItem(std::string("control") + channel)->asContainer(); };
    // The bar has a frame for each quarter step, at level times 4 plus 1: level 1 is frame 5 and
    // level 0.5 is frame 3.
    EXPECT_EQ(control("red")->childAs<engine::Clip>("bar")->currentFrame(), 5);
    EXPECT_EQ(control("green")->childAs<engine::Clip>("bar")->currentFrame(), 3);
    EXPECT_EQ(sceneEntered(), "") << "matching levels open nothing until a control is tapped";
    // Red is already at 1, so this tap cannot raise it. The chamber must open all the same, which
    // means that mixing cannot be skipped when a level stays unchanged.
    tap(*control("red")->childByName("rightbtn"));
    EXPECT_EQ(GameStatus::getInstance().get("rgbColorAlphas")->text(), "1,0.5,0.75") << "a control at its limit stays";
    EXPECT_EQ(sceneEntered(), "LightChamberMovie");
}

// The counterpart of the test above: the controls still move and mix, but with isLightChamberOpen
// set a match must not start the chamber movie again.
TEST_F(Office, AnOpenChamberStaysOpenWhateverTheControlsDo) {
    const int target = ColorLightUtil::getColor({1, 0.5, 0.75});
    apply({{"compareColor", std::to_string(target)}, {"rgbColorAlphas", "0,0.5,0.75"}, {"isBlueGlassSet", "true"},
           {"isLightChamberOpen", "true"}});
    auto box = build("Office09_1");
    ASSERT_TRUE(box);
    auto control = [&](const char* channel) { return box->getDisplayItem(std::string("control") + channel)->asContainer(); };
    // Red starts at 0, so the left button is at its lower limit and the levels must stay as they
    // are.
    tap(*control("red")->childByName("leftbtn"));
    EXPECT_EQ(GameStatus::getInstance().get("rgbColorAlphas")->text(), "0,0.5,0.75");
    // Four steps of a quarter take red from 0 to 1, which brings the mixture onto the target.
    for (int i = 0; i < 4; ++i) tap(*control("red")->childByName("rightbtn"));
    EXPECT_EQ(control("red")->childAs<engine::Clip>("bar")->currentFrame(), 5);
    // Confirms that the match was really reached and recorded. Without this, the empty result
    // below could simply mean that the lights did not match.
    EXPECT_EQ(GameStatus::getInstance().number("rgbColor"), target);
    EXPECT_EQ(sceneEntered(), "") << "an open chamber opens no more";
}

// A ride id names the start and the end floor, as in "2-B". Floors are passed one at a time, so
// "2-B" plays DOWN twice, with the sign showing 1 and then B. Floor 1 leads to Office02, floor 2
// to Office05 and B to Office06. An empty ride id plays no segment and ends in Office06.
TEST_F(Office, TheLiftRidesFloorByFloorShowingEachFloorAndEndsOnTheFloorPressed) {
    struct Ride {
        const char* ride;
        std::vector<std::string> segments;
        /// The sign as each segment starts.
        std::vector<std::string> signs;
        const char* destination;
    };
    const std::vector<Ride> rides = {
        {"1-2", {"UP"}, {"2"}, "Office05"},     {"2-1", {"DOWN"}, {"1"}, "Office02"},
        {"1-B", {"DOWN"}, {"B"}, "Office06"},   {"B-1", {"UP"}, {"1"}, "Office02"},
        {"2-B", {"DOWN", "DOWN"}, {"1", "B"}, "Office06"}, {"B-2", {"UP", "UP"}, {"1", "2"}, "Office05"},
        {"", {}, {}, "Office06"},
    };
    for (const Ride& r : rides) {
        SCOPED_TRACE(r.ride);
        apply({{"isLiftUnlocked", "true"}});
        // Clears the scene brought in by the previous ride. Otherwise inScene would already be
        // set, and the watching loop below would stop before its first tick.
        SceneManager::reset();
        auto ride = std::dynamic_pointer_cast<LiftMovingMovie>(build("LiftMovingMovie", r.ride));
        ASSERT_TRUE(ride);
        EXPECT_EQ(GameStatus::getInstance().text("currentSceneRoomId"), r.ride) << "recorded for Continue Game";
        // Each segment as it starts, with what the sign shows then: the floor travelled to.
        std::vector<std::string> segments, signs;
        ride->playIntro();
        // Goes one tick at a time so that no segment start is missed. The limit of 150 ticks keeps
        // a ride that never arrives from hanging the test.
        for (int tick = 0; tick < 150 && !SceneManager::getInstance().inScene(); ++tick) {
            tp->ticks(1);
            int frame = ride->mainMovie()->currentFrame();
            // Frames 13 and 34 are where the labels UP and DOWN stand in the lift clip. The cue
            // test below pins both, so a change to the clip must be carried over here.
            if (frame != 13 && frame != 34) continue;
            segments.emplace_back(frame == 13 ? "UP" : "DOWN");
            signs.push_back(clipPart(*ride, "signer")->currentLabel());
            // While the lift moves, the movie's room id follows the floor on the sign, not the
            // ride id it was built with.
            EXPECT_EQ(ride->roomId(), signs.back());
        }
        EXPECT_EQ(sceneEntered(), r.destination);
        EXPECT_EQ(segments, r.segments);
        EXPECT_EQ(signs, r.signs);
        stageRoot->removeChild(ride.get());
    }
}

// The panel is built on floor 2. Its own floor button must do nothing, while another floor's
// button lights up and starts a ride.
TEST_F(Office, ThePanelLightsTheButtonPressedAndRidesFromItsFloor) {
    apply({{"isLiftUnlocked", "true"}});
    auto panel = build("Office04_0", "2");
    ASSERT_TRUE(panel);
    tap(*panel->getDisplayItem("floor2"));
    EXPECT_FLOAT_EQ(panel->getDisplayItem("floor2")->alpha(), 0) << "the floor the lift is on lights nothing";
    EXPECT_EQ(sceneEntered(), "");
    tap(*panel->getDisplayItem("floorB"));
    EXPECT_FLOAT_EQ(panel->getDisplayItem("floorB")->alpha(), 1);
    EXPECT_EQ(sceneEntered(), "LiftMovingMovie");
    // The ride id is made from the panel's floor and the button pressed, in that order: "2" and
    // "B" give "2-B".
    EXPECT_EQ(GameStatus::getInstance().text("currentSceneRoomId"), "2-B");
}

// Expected cues of one cutscene clip. The fields intro, complete and outro are frame numbers,
// whereas subtitles is how many subtitle cues the clip has.
struct CueCase {
    const char* clip;
    int intro;
    int subtitles;
    int complete;
    int outro;
};

// Reads the cues straight from the asset library without playing anything, so a changed asset
// shows up here before it upsets the timing of a scene.
TEST_F(Office, EveryOfficeCutsceneClipSendsItsCuesOnTheirFrames) {
    const std::vector<CueCase> table = {
        {"AssetLiftMovingMovie", 12, 0, 71, 93}, {"AssetLiftKeyMovie", 14, 0, 60, 62},
        {"AssetOldGuy1Movie", 14, 21, 1900, 1902}, {"AssetTimeDoorMovie", 14, 0, 90, 92},
        {"AssetOldGuy1MirrorMovie", 14, 20, 1800, 1802}, {"AssetOfficeKeyMovie", 14, 0, 60, 62},
        {"AssetOfficeKeyOpenMovie", 14, 0, 60, 62}, {"AssetLightChamberMovie", 14, 0, 90, 92},
        {"AssetBoxOpenMovie", 14, 0, 90, 92},
    };
    const engine::AssetLibrary& library = tp->platform().assets();
    for (const CueCase& c : table) {
        SCOPED_TRACE(c.clip);
        auto clip = library.find(c.clip);
        ASSERT_TRUE(clip);
        // Comparing with a one-element list checks two things at once: the frame is right and the
        // cue occurs exactly once.
        EXPECT_EQ(cueFrames(*clip, "FINISHED_INTRO"), std::vector<int>{c.intro});
        EXPECT_EQ(static_cast<int>(cueFrames(*clip, "UPDATE_SUBTITLE").size()), c.subtitles);
        EXPECT_EQ(cueFrames(*clip, "MOVIE_COMPLETE"), std::vector<int>{c.complete});
        EXPECT_EQ(cueFrames(*clip, "FINISHED_OUTRO"), std::vector<int>{c.outro});
    }
    auto lift = library.find("AssetLiftMovingMovie");
    // UP runs from frame 13 to its ARRIVED cue at 33, and DOWN from 34 to 54, so both directions
    // take the same 21 frames.
    EXPECT_EQ(cueFrames(*lift, "ARRIVED"), (std::vector<int>{33, 54}));
    EXPECT_EQ(lift->frameOfLabel("UP"), 13);
    EXPECT_EQ(lift->frameOfLabel("DOWN"), 34);
    for (const char* oldMan : {"AssetOldGuy1Movie", "AssetOldGuy1MirrorMovie"}) {
        auto clip = library.find(oldMan);
        EXPECT_EQ(cueFrames(*clip, "sound01").size(), 1u) << oldMan;
        EXPECT_EQ(cueFrames(*clip, "sound01_over").size(), 1u) << oldMan;
        // The end-of-sound cue must come after the start cue in the clip.
        EXPECT_LT(cueFrames(*clip, "sound01")[0], cueFrames(*clip, "sound01_over")[0]) << oldMan;
    }
    // The close-ups whose entry ends at 10 and exit at 21.
    for (const char* closeup : {"AssetOffice08_1", "AssetOffice08_2", "AssetOffice09_0", "AssetOffice09_1", "AssetOffice09_2"}) {
        auto clip = library.find(closeup);
        ASSERT_TRUE(clip) << closeup;
        EXPECT_EQ(cueFrames(*clip, "FINISHED_INTRO"), std::vector<int>{10}) << closeup;
        EXPECT_EQ(cueFrames(*clip, "FINISHED_OUTRO"), std::vector<int>{21}) << closeup;
    }
}

}  // namespace
