/*
 * Checks hospital scenes, the cutscene clips, the time-travel rule and the rolling credits. The
 * scene tables pair a game state with what a scene built in that state must show, and hand the
 * rows to a fixture helper. The other scene tests write GameStatus themselves and then build,
 * because they read the scene's look right after the build. State is kept in singletons, so within
 * a test an earlier build or set still counts for the later ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Main.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Container.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "movies/general/CreditsMovie.h"
#include "movies/general/StoryRules.h"
#include "scenes/SceneFactory.h"
#include "game/WorldScenes.h"
#include "scenes/hospital/MedicineRules.h"

using namespace testing_support;
namespace {

// Adds nothing of its own: set-up and helpers come from WorldScenes, and the name only groups the
// tests.
class Hospital : public WorldScenes {};

TEST_F(Hospital, HotspotsAreShownOrTakenOutByTheStateTheyDependOn) {
    // Columns are scene, room, state, names shown, names taken out. Hospital25_0 shows how flags
    // add up: with no state there are doctor and coffee, isCoffeeEmpty swaps coffee for
    // coffee_empty, and isDoctorRun on top takes the doctor out but leaves the empty cup. In
    // Hospital25 the same two flags take the cup out as well. When a scene gains a flag, add a row
    // for both of its values.
    const std::vector<HotspotCase> table = {
        {"Hospital01", "", {}, {"doorBtn"}, {"mapBtn"}},
        {"Hospital01", "", {{"section", "1"}}, {"doorBtn", "mapBtn"}, {}},
        {"Hospital02", "", {}, {"womenBtn", "menBtn", "coridorBtn", "outBtn"}, {"nurse"}},
        {"Hospital02", "", {{"isNurseShowUp", "true"}}, {"nurse"}, {}},
        {"Hospital05", "", {}, {"lamp", "police", "doorBtn01", "doorBtn02"}, {}},
        {"Hospital05", "", {{"isLamp", "true"}}, {"police"}, {"lamp"}},
        {"Hospital06", "", {}, {"upBtn"}, {"man"}},
        {"Hospital06", "", {{"isManInToilet", "true"}}, {"man"}, {}},
        {"Hospital20", "", {}, {"book"}, {}},
        {"Hospital20", "", {{"isCheBook", "true"}}, {"upBtn"}, {"book"}},
        {"Hospital23", "", {}, {"coat"}, {}},
        {"Hospital23", "", {{"isCoat", "true"}}, {}, {"coat"}},
        {"Hospital25_0", "", {}, {"doctor", "coffee"}, {"coffee_empty"}},
        {"Hospital25_0", "", {{"isCoffeeEmpty", "true"}}, {"doctor", "coffee_empty"}, {"coffee"}},
        {"Hospital25_0", "", {{"isCoffeeEmpty", "true"}, {"isDoctorRun", "true"}}, {"coffee_empty"}, {"doctor"}},
        {"Hospital28", "", {}, {"remoter", "monitor"}, {"stone"}},
        {"Hospital28", "", {{"isRemoter", "true"}, {"isLifeStoneShown", "true"}}, {"stone"}, {"remoter"}},
        {"Hospital28", "", {{"isLifeStoneShown", "true"}, {"isLifeStone", "true"}}, {}, {"stone"}},
        {"Hospital28_0", "", {}, {"remoter"}, {}},
        {"Hospital28_0", "", {{"isRemoter", "true"}}, {"backBtn"}, {"remoter"}},
        {"Hospital09", "", {}, {"downBtn", "inBtn"}, {"man"}},
        {"Hospital09", "", {{"isManInToilet", "true"}}, {"man"}, {}},
        {"Hospital10_3", "", {}, {"stone", "btn01"}, {}},
        {"Hospital10_3", "", {{"isWindStone", "true"}}, {"btn01"}, {"stone"}},
        {"Hospital10_3_0", "", {{"isWindStone", "true"}}, {"backBtn"}, {"stone"}},
        {"Hospital13", "", {}, {"boxclose"}, {"boxopen"}},
        {"Hospital13_0", "13", {{"isBoxOpened", "true"}}, {"boxopen"}, {"boxclose"}},
        {"Hospital14", "", {}, {"wood_door"}, {"boxopen", "wood_door_fall"}},
        {"Hospital14", "", {{"isBoxOpened", "true"}, {"isWoodDoorFall", "true"}}, {"boxopen", "wood_door_fall"}, {"wood_door"}},
        {"Hospital15", "", {}, {"wood_door"}, {"inBtn", "wood_door_fall"}},
        {"Hospital15", "", {{"isWoodDoorFall", "true"}}, {"inBtn", "wood_door_fall"}, {"wood_door"}},
        {"Hospital22", "", {{"isCheBook", "true"}}, {"downBtn"}, {"book"}},
        {"Hospital25", "", {}, {"doctor", "coffee"}, {"coffee_empty"}},
        {"Hospital25", "", {{"isCoffeeEmpty", "true"}}, {"doctor", "coffee_empty"}, {"coffee"}},
        {"Hospital25", "", {{"isCoffeeEmpty", "true"}, {"isDoctorRun", "true"}}, {"inBtn"}, {"doctor", "coffee", "coffee_empty"}},
        {"Hospital27", "", {}, {"doctor"}, {}},
        {"Hospital27", "", {{"isRemoterUsed", "true"}}, {"downBtn"}, {"doctor"}},
        {"Hospital30", "", {}, {"remoter"}, {"doctor"}},
        {"Hospital30", "", {{"isRemoter", "true"}, {"isRemoterUsed", "true"}}, {"doctor"}, {"remoter"}},
        {"Map", "hospital", {}, {"mypos1", "hospitalBtn", "houseBtn", "backBtn"}, {"mypos2", "mypos3", "mypos4"}},
    };
    expectHotspots(table);
}

TEST_F(Hospital, ChildrenShowTheStateWhenTheSceneIsBuilt) {
    // Not const, because the loop below appends to it. Rows with an empty state expect something
    // else than rows with isBrakeOn set to false, so that field must not start out false in a
    // fresh game.
    std::vector<BuiltCase> table = {
        {"Hospital08", "", {}, "sign", 1, false},
        {"Hospital08", "", {{"isManInToilet", "true"}}, "sign", 2, false},
        {"Hospital13", "", {}, "brake", 1, false},
        {"Hospital13", "", {{"isBrakeOn", "false"}}, "brake", 2, false},
        {"Hospital13_0", "14", {{"isBrakeOn", "false"}}, "brake", 2, false},
        {"PushWoodMovie", "", {}, "fan", 0, true},
        {"PushWoodMovie", "", {{"isBrakeOn", "false"}}, "fan", 0, false},
    };
    // Each of these ten scenes has to agree with the same brake flag, so two rows per scene are
    // generated, which with the seven above makes 27.
    for (const char* fanScene : {"Hospital10", "Hospital10_0", "Hospital10_1", "Hospital10_2", "Hospital10_3",
                                 "Hospital10_3_0", "Hospital10_4", "Hospital16", "Hospital17", "Hospital18"}) {
        table.push_back({fanScene, "", {}, "fan", 0, true});
        table.push_back({fanScene, "", {{"isBrakeOn", "false"}}, "fan", 0, false});
    }
    expectBuilt(table);
}

TEST_F(Hospital, TheDoctorFleesWhenTheJunctionIsBuiltAfterTheDrugging) {
    // The build itself changes the game state, so the returned scene is not needed. This first
    // build is the control: without isCoffeeEmpty it must leave isDoctorRun alone.
    build("Hospital18");
    EXPECT_FALSE(GameStatus::getInstance().flag("isDoctorRun")) << "nothing before the drugging";
    GameStatus::getInstance().set("isCoffeeEmpty", true);
    // A second scene has to be built, since the flag was set after the first one was finished.
    // Besides isDoctorRun it raises isManInToilet, the flag that puts the man into Hospital06 and
    // Hospital09 in the hotspot table.
    build("Hospital18");
    EXPECT_TRUE(GameStatus::getInstance().flag("isDoctorRun"));
    EXPECT_TRUE(GameStatus::getInstance().flag("isManInToilet"));
}

TEST_F(Hospital, ADrawerShowsAndGivesTheHerbAtItsPlaceOfTheDrawnOrder) {
    // The drawn order is one comma-separated field, and a drawer's room id is a zero-based index
    // into it: counting bingpian as 0, baihe as 1 and so on, 7 falls on baiguo.
    GameStatus::getInstance().set("medicineArray", GameValue::read("bingpian,baihe,heshouwu,dazao,danggui,"
                                                                   "renshen,lingzhi,baiguo,honghua,gancao"));
    GameStatus::getInstance().language = "en";
    EXPECT_EQ(MedicineRules::drawerHerb("7"), "baiguo");
    // Ten herbs make 0 to 9 the valid places, so 10 is the first one past the end. A missing
    // number, a letter, a negative number and a number with a letter behind it must give no herb
    // either, rather than be read in part.
    for (const char* room : {"", "x", "-1", "7a", "10", "19"}) EXPECT_EQ(MedicineRules::drawerHerb(room), "") << room;
    auto drawer = build("Hospital20_2", "7");
    ASSERT_TRUE(drawer);
    engine::Clip* picture = drawer->getItem("medicine");
    ASSERT_TRUE(picture);
    // The picture clip has one label per herb, spelled in capitals. It must also be standing
    // still, or it would run on from this herb's frame to others.
    EXPECT_EQ(picture->currentLabel(), "BAIGUO");
    EXPECT_FALSE(picture->isPlaying());
    auto* name = dynamic_cast<engine::TextField*>(drawer->getDisplayItem("nameText"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), TextContentManager::getInstance().getItemName("baiguo"));
    // The comparison above would also hold if both texts were empty, so this makes sure that a
    // name was found.
    EXPECT_FALSE(name->text().empty());
}

TEST_F(Hospital, TheLetterOfTheIntroductionIsInThePlayersLanguage) {
    for (const char* language : {"cn", "en"}) {
        // Set before the build, because the letter's label is read straight after it, with no tick
        // in between. The labels are the language codes themselves.
        GameStatus::getInstance().language = language;
        auto intro = build("IntroductionMovie");
        ASSERT_TRUE(intro);
        ASSERT_TRUE(intro->getClip("letter"));
        EXPECT_EQ(intro->getClip("letter")->currentLabel(), language);
    }
}

// Needs no fixture: timeTravelLeg gets the destination and the section as arguments, so no scene
// or stage is set up.
TEST(TimeTravel, LeadsByItsDestinationOrElseByTheStorySection) {
    struct Case {
        const char* destination;
        int section;
        const char* target;
        const char* entry;
    };
    // Section 2 gives the same leg as time_room, 3 the same as green_door and 4 the same as
    // bridge, while finish and section 6 both end in OldGuy4Movie. Only the legs to Office11 and
    // Bridge04 carry an entry id.
    for (const Case& c : std::vector<Case>{{"time_room", 2, "Office11", "1"},
                                           {"bridge", 4, "Bridge04", "1"},
                                           {"green_door", 3, "OldGuy3Movie", ""},
                                           {"finish", 5, "OldGuy4Movie", ""},
                                           {"", 2, "Office11", "1"},
                                           {"", 3, "OldGuy3Movie", ""},
                                           {"", 4, "Bridge04", "1"},
                                           {"", 6, "OldGuy4Movie", ""}}) {
        StoryRules::Leg leg = StoryRules::timeTravelLeg(c.destination, c.section);
        EXPECT_EQ(leg.target, c.target) << c.destination << " " << c.section;
        EXPECT_EQ(leg.entryId, c.entry) << c.destination << " " << c.section;
    }
}

TEST_F(Hospital, EveryCutsceneClipSendsItsCuesOnTheirFrames) {
    // These numbers pin the timing of the clips, so a clip that is retimed on purpose needs its
    // row changed with it.
    const std::vector<CueCase> table = {
        {"AssetNurseShowMovie", 14, {}, 0, 126, 128},
        {"AssetNurseSeenMovie", 7, {2, 39}, 2, 98, 100},
        {"AssetNurseSeenTalkMovie", 14, {17}, 1, 58, 60},
        {"AssetNurseNotSeenTalkMovie", 14, {29, 71}, 2, 140, 142},
        {"AssetPoliceMovie", 14, {59}, 1, 161, 163},
        {"AssetDoctorInMovie", 14, {25}, 1, 155, 157},
        {"AssetDoctorIn2Movie", 14, {25}, 1, 155, 157},
        {"AssetDoctorTalkMovie", 14, {23}, 21, 1810, 1812},
        {"AssetPolice2Movie", 14, {49}, 1, 140, 142},
        {"AssetDoctorTalk2Movie", 23, {30}, 17, 1350, 1352},
        {"AssetSwitchRemoterMovie", 14, {}, 0, 197, 199},
        {"AssetDrugDoctorMovie", 14, {}, 0, 236, 238},
        {"AssetFeedPatiantMovie", 14, {}, 0, 58, 60},
        {"AssetFeedPatiantBetterMovie", 14, {}, 0, 86, 88},
        {"AssetBoxKeyMovie", 14, {}, 0, 60, 62},
        {"AssetPushWoodMovie", 14, {}, 0, 75, 77},
        {"AssetIntroductionMovie", 14, {}, 13, 1290, 1352},
        {"AssetTimeTravelMovie", 14, {}, 0, 150, 152},
        {"AssetEndingMovie", 14, {}, 4, 400, 402},
        {"AssetCreditMovie", 14, {}, 0, 0, 123},
    };
    expectCues(table);
}

TEST_F(Hospital, TheCreditsRollUntilTheLinksNearTheTopThenTheLateSkipLeadsOn) {
    // The cast gives null if the factory builds some other scene type, which the next line catches
    // before anything specific to the credits is used.
    auto credits = std::dynamic_pointer_cast<CreditsMovie>(build("CreditsMovie"));
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->skipBtn(), nullptr) << "no skip button before the roll has ended";
    credits->playIntro();
    // The roll does not start with the build: playIntro starts the movie, and these ticks carry it
    // to the point where the text is moving.
    tp->ticks(20);
    ASSERT_TRUE(credits->rolling());
    EXPECT_TRUE(credits->busy()) << "a script's wait lets the roll end";
    engine::DisplayObject* text = nullptr;
    for (const auto& child : credits->mainMovie()->children()) {
        if (child->name() == "creditText") text = child.get();
    }
    engine::Clip* links = credits->getClip("links");
    ASSERT_TRUE(text && links);
    auto* field = dynamic_cast<engine::TextField*>(text);
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->text().empty());
    // The box is made one GAP taller than its text. The links sit another GAP below the box, so
    // the end of the text and the links are two GAPs apart.
    EXPECT_FLOAT_EQ(field->boxHeight(), field->textHeight() + CreditsMovie::GAP);
    float before = field->y();
    tp->ticks(10);
    // The text moves up one ROLL_STEP per tick, so ten ticks make ten steps.
    EXPECT_FLOAT_EQ(field->y(), before - 10 * CreditsMovie::ROLL_STEP);
    EXPECT_FLOAT_EQ(links->y(), field->y() + field->boxHeight() + CreditsMovie::GAP);
    // The limit keeps a roll that never ends from hanging the test; the assertion after the loop
    // then reports it.
    for (int i = 0; i < 20000 && credits->rolling(); ++i) tp->ticks(1);
    ASSERT_FALSE(credits->rolling());
    EXPECT_FALSE(credits->busy());
    EXPECT_LT(links->y(), CreditsMovie::LINKS_STOP_Y);
    // The roll ends on the first tick that brings the links above LINKS_STOP_Y, so they can
    // overshoot by one step at most. The 0.01 allows for rounding in the repeated float
    // subtraction.
    EXPECT_GE(links->y(), CreditsMovie::LINKS_STOP_Y - CreditsMovie::ROLL_STEP - 0.01F);
    ASSERT_TRUE(credits->skipBtn()) << "the NEXT segment's skip button is heard";
    // Lets the clip settle on its resting frame before the tap.
    tp->ticks(20);
    EXPECT_EQ(credits->mainMovie()->currentFrame(), 85);
    tap(*credits->skipBtn());
    // Leaves time for the credits to finish and for the scene manager to take in the next scene.
    tp->ticks(60);
    ASSERT_TRUE(SceneManager::getInstance().inScene());
    EXPECT_EQ(SceneManager::getInstance().inScene()->id(), "SubmitMovie")
        << "the credits lead to the score submission";
}

}  // namespace
