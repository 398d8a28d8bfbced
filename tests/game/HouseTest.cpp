#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Scene.h"
#include "game/InventoryStage.h"
#include "game/WorldTables.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The game's own world over the game's clips, with the shell's layers, so that scenes are entered
// through the scene manager and gifts open the inventory as in the game.
class House : public InventoryStage {
protected:
    House() {
        auto world = World::load(fs::path(CORVANE_SOURCE_DIR) / "world");
        EXPECT_TRUE(world) << world.error().message;
        if (world)
            SceneFactory::installWorld(std::make_shared<const World>(std::move(world).value()),
                                       RuleBook::game());
    }

    /// A fresh game in this state, its inventory set, then the scene entered from House01.
    std::shared_ptr<Scene> enterIn(const std::string& id, const State& state,
                                   const std::vector<std::string>& items = {}) {
        // Everything a former case left behind is replaced before the scene is entered. The state
        // comes first, because a room reads it when it is built and the old man's gifts depend on
        // it.
        applyState(state);
        // With a fresh scene manager, enter finds no scene in play and starts from a new House01,
        // so each case arrives by the same way.
        SceneManager::reset();
        ItemManager::reset();
        // The layers belong to the fixture and not to the managers, so they still hold the last
        // case's scene and inventory and have to be emptied by hand.
        sceneStage->removeChildren();
        itemStage->removeChildren();
        // The new item manager has no stage yet. It must get one before the scene is entered,
        // since a gift may open the panel during the entry.
        ItemManager::getInstance().initStage(*itemStage);
        ItemManager::getInstance().initItemList(items);
        return enter(id);
    }
    /// Lets the inventory present what was given and fold again.
    void letPresentationEnd() {
        // Ends at once when no gift opened the panel. The limit of 400 ticks turns a panel that
        // never folds into a failed check instead of an endless loop.
        for (int i = 0; i < 400 && ItemManager::getInstance().panel() != ItemManager::Panel::Closed; ++i)
            tp.ticks(1);
        EXPECT_EQ(ItemManager::getInstance().panel(), ItemManager::Panel::Closed);
    }
};

TEST_F(House, HotspotsAreShownOrTakenOutByTheStateTheyDependOn) {
    // Columns are scene, room, state, names shown, names taken out. In House10 the old man needs
    // both isOldGuyShown2 and the right section: section 2 without the flag hides him, with it he
    // stands there, and in section 6 he is gone even with the flag. The broken door appears in
    // section 6 only once isGreenDoorBroken is set as well.
    const std::vector<HotspotCase> table = {
        {"House01", "", {}, {"mapBtn", "door1Btn", "btn01", "btn02"}, {}},
        {"House02", "", {}, {"door1Btn", "door2Btn", "btn01", "dog"}, {"btn02", "stone"}},
        {"House02", "", {{"isDogStep1", "true"}}, {"btn02"}, {"dog", "stone"}},
        {"House02", "", {{"isDogStep1", "true"}, {"isFlameStoneShown", "true"}}, {"btn02", "stone"}, {"dog"}},
        {"House02", "", {{"isFlameStoneShown", "true"}, {"isFlameStone", "true"}, {"isDogStep1", "true"}}, {"btn02"}, {"stone"}},
        {"House03", "", {}, {"btn01", "doorBtn01", "doorBtn02"}, {}},
        {"House04", "", {}, {"doorBtn", "btn01", "man"}, {}},
        {"House04", "", {{"isStoneMan", "true"}}, {"doorBtn", "btn01"}, {"man"}},
        {"House04_0", "", {}, {"man", "backBtn"}, {}},
        {"House04_0", "", {{"isStoneMan", "true"}}, {"backBtn"}, {"man"}},
        {"House05", "", {}, {"doorBtn", "mabu"}, {}},
        {"House05", "", {{"isMabu", "true"}}, {"doorBtn"}, {"mabu"}},
        {"House06", "", {}, {"doorBtn", "btn01", "btn02"}, {}},
        {"House07", "", {}, {"doorbtn01", "doorbtn02", "btn01", "btn02"}, {}},
        {"House08", "", {}, {"doorbtn", "btn01", "btn02"}, {}},
        {"House09", "", {}, {"doorbtn01", "doorbtn02", "btn01", "btn02"}, {}},
        {"House10", "", {}, {"doorbtn01", "doorbtn02", "btn01"}, {"oldman", "doorbreak"}},
        {"House10", "", {{"section", "2"}}, {"doorbtn02"}, {"oldman"}},
        {"House10", "", {{"section", "2"}, {"isOldGuyShown2", "true"}}, {"oldman"}, {"doorbreak"}},
        {"House10", "", {{"section", "5"}, {"isOldGuyShown2", "true"}}, {"oldman"}, {}},
        {"House10", "", {{"section", "6"}, {"isOldGuyShown2", "true"}}, {"btn01"}, {"oldman", "doorbreak"}},
        {"House10", "", {{"section", "6"}, {"isOldGuyShown2", "true"}, {"isGreenDoorBroken", "true"}}, {"doorbreak"}, {"oldman"}},
        {"House11", "", {}, {"btn01", "doorBtn"}, {}},
        {"House13", "", {}, {"btn01", "doorBtn", "doghomebtn"}, {"dog"}},
        {"House13", "", {{"isDogStep1", "true"}}, {"doghomebtn", "dog"}, {}},
        {"House13_1", "", {}, {"stone", "backBtn"}, {}},
        {"House13_1", "", {{"isEvilStone", "true"}}, {"backBtn"}, {"stone"}},
        {"House14", "", {}, {"doorBtn", "doorbtn02", "btn01", "card"}, {"gift"}},
        {"House14", "", {{"isCard", "true"}, {"isGreenDoorBroken", "true"}}, {"gift"}, {"card"}},
        {"House14_0", "", {}, {"card", "backBtn"}, {}},
        {"House14_0", "", {{"isCard", "true"}}, {"backBtn"}, {"card"}},
        {"House15", "", {}, {"doorbtn"}, {}},
        {"House16", "", {}, {"btn01", "btn02", "doorBtn"}, {}},
        {"House17", "", {}, {"btn01", "doorBtn"}, {}},
        {"House18", "", {}, {"btn01"}, {}},
        {"Map", "house", {}, {"mypos2", "backBtn", "houseBtn"}, {"mypos1", "mypos3", "mypos4"}},
    };
    checkHotspots(table, *sceneStage);
}

// The ids a room can be entered and left by, without the INTRO or OUTRO that the clip's labels put
// before them.
struct Segments {
    const char* scene;
    std::vector<std::string> entries;
    std::vector<std::string> exits;
};

// Each entry and each exit is ten frames from its label to the stop that sends its cue.
TEST_F(House, EveryRoomClipHasOneTenFrameEntryAndExitForEachOfItsIds) {
    // Entries and exits need not match: House10 is entered by 1 only but left by 1 or 2, and 2 is
    // the exit its green door uses in the door test below. House04_0 has the single id 2, so ids
    // do not have to start at 1.
    const std::vector<Segments> table = {
        {"House01", {"1", "2", "3"}, {"1", "2", "3"}},
        {"House02", {"1", "2", "3", "4"}, {"1", "2", "3", "4"}},
        {"House03", {"1", "2", "3"}, {"1", "2", "3"}},
        {"House04", {"1", "2"}, {"1", "2"}},
        {"House04_0", {"2"}, {"2"}},
        {"House05", {"1"}, {"1"}},
        {"House06", {"1", "2", "3"}, {"1", "2", "3"}},
        {"House07", {"1", "2"}, {"1", "2"}},
        {"House08", {"1", "2"}, {"1", "2"}},
        {"House09", {"1", "2"}, {"1", "2"}},
        {"House10", {"1"}, {"1", "2"}},
        {"House11", {"1", "2"}, {"1", "2"}},
        {"House13", {"1", "2", "3"}, {"1", "2", "3"}},
        {"House13_1", {"1"}, {"1"}},
        {"House14", {"1", "2", "3"}, {"1", "2", "3"}},
        {"House14_0", {"1"}, {"1"}},
        {"House15", {"1"}, {"1"}},
        {"House16", {"1", "2"}, {"1", "2"}},
        {"House17", {"1", "2"}, {"1", "2"}},
        {"House18", {"1"}, {"1"}},
    };
    const engine::AssetLibrary& library = tp.platform().assets();
    for (const Segments& s : table) {
        SCOPED_TRACE(s.scene);
        const PlaceRow* row = SceneFactory::world().place(s.scene);
        ASSERT_TRUE(row);
        // Compared as lists, so the order of the ids in the world data counts too.
        EXPECT_EQ(row->entries, s.entries);
        EXPECT_EQ(row->exits, s.exits);
        auto clip = library.find(row->clipClass);
        ASSERT_TRUE(clip);
        // Collecting the clip's own labels and comparing whole sets finds a segment too many as
        // well as one missing. Labels with other beginnings are left out of the comparison.
        std::set<std::string> expected, labels;
        for (const auto& e : s.entries) expected.insert("INTRO" + e);
        for (const auto& e : s.exits) expected.insert("OUTRO" + e);
        for (const auto& [label, frame] : clip->labels) {
            if (label.starts_with("INTRO") || label.starts_with("OUTRO")) labels.insert(label);
        }
        EXPECT_EQ(labels, expected);
        // Frames are numbered from 1 but stored from index 0, so frame 1 is frames[0], and frame n
        // below is read at n - 1.
        EXPECT_TRUE(clip->frames[0].stop) << "rests on frame 1";
        for (const std::string& label : expected) {
            int first = clip->labels.at(label);
            // The labelled frame is itself one of the ten, hence 9 and not 10: a label on frame 2
            // ends on frame 11, stored at index 10.
            int last = first + 9;
            // Must stop the test here, because the next line indexes the frame list with this
            // number.
            ASSERT_LE(last, clip->frameCount()) << label;
            const engine::FrameDefinition& end = clip->frames[static_cast<std::size_t>(last - 1)];
            std::string cue = label.starts_with("INTRO") ? "FINISHED_INTRO" : "FINISHED_OUTRO";
            EXPECT_TRUE(end.stop) << label;
            EXPECT_EQ(end.cues, std::vector<std::string>{cue}) << label;
            // Looks at the nine frames before the last one. A stop among them would halt the clip
            // before it sends its cue, and whatever waits for the cue would go on waiting.
            for (int f = first; f < last; ++f)
                EXPECT_FALSE(clip->frames[static_cast<std::size_t>(f - 1)].stop) << label << " stops early at " << f;
        }
    }
}

TEST_F(House, EveryCutsceneClipSendsItsCuesOnTheirFrames) {
    checkCues({
                  {"AssetDogShowMovie", 14, {}, 0, 105, 107},
                  {"AssetDogStep1Movie", 14, {}, 0, 81, 83},
                  {"AssetFireStoneMovie", 14, {}, 0, 75, 77},
                  {"AssetOldGuy2Movie", 14, {80}, 9, 893, 895},
                  {"AssetOldGuy3Movie", 20, {53}, 34, 3360, 3362},
                  {"AssetOldGuy4Movie", 20, {210}, 16, 1872, 1874},
                  {"AssetDestroyDoorMovie", 24, {}, 0, 380, 382},
                  {"AssetGreenDoorMovie", 14, {}, 0, 184, 186},
              },
              tp.platform().assets());
    auto talk = tp.platform().assets().find("AssetOldGuy2Movie");
    ASSERT_TRUE(talk);
    // The frames are listed in ascending order, so the last element is the final subtitle change.
    EXPECT_EQ(cueFrames(*talk, "UPDATE_SUBTITLE").back(), 786) << "the old man's last line";
    for (const char* id : {"DogShowMovie", "DogStep1Movie", "FireStoneMovie", "OldGuy2Movie", "OldGuy3Movie",
                           "OldGuy4Movie", "DestroyDoorMovie", "GreenDoorMovie"}) {
        // The clip's asset name is the movie's scene id with Asset in front.
        auto clip = tp.platform().assets().find(std::string("Asset") + id);
        ASSERT_TRUE(clip) << id;
        EXPECT_TRUE(clip->frames[0].stop) << id << " rests on frame 1";
    }
}

// One visit to the old man: the game state, what the player has on arrival and what the inventory
// must hold afterwards.
struct GiftCase {
    State state;
    // Kept apart from the flags in state, because an item may have been received and used up
    // since.
    std::vector<std::string> carried;
    /// The inventory after the entry, newest first.
    std::vector<std::string> after;
};

TEST_F(House, TheOldManGivesEachGiftOnceOnEnteringByTheSection) {
    const State met = {{"isOldGuyShown2", "true"}};
    // Adds fields to a copy of met, so that each row names only what differs from having met the
    // old man.
    auto with = [&](State more) {
        State s = met;
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    // Gifts depend on section and flags, not on what is carried. In section 4 without isGreenKey
    // both the key and the liquid are handed over, the key first, so newest first reads liquid,
    // green_key. Section 6 gives the watch alone, even where isLiquid was never set, so a missed
    // liquid is not made up for there. Section 1, or not having met him, gives nothing.
    const std::vector<GiftCase> table = {
        {{{"section", "1"}, {"isOldGuyShown2", "true"}}, {}, {}},
        {{{"section", "2"}}, {}, {}},
        {with({{"section", "2"}}), {}, {"green_key"}},
        {with({{"section", "3"}, {"isGreenKey", "true"}}), {"green_key"}, {"green_key"}},
        {with({{"section", "4"}, {"isGreenKey", "true"}}), {"green_key"}, {"liquid", "green_key"}},
        {with({{"section", "4"}}), {}, {"liquid", "green_key"}},
        {with({{"section", "5"}, {"isGreenKey", "true"}, {"isLiquid", "true"}}), {"liquid"}, {"liquid"}},
        {with({{"section", "6"}, {"isGreenKey", "true"}, {"isLiquid", "true"}}), {}, {"watch"}},
        {with({{"section", "6"}, {"isGreenKey", "true"}}), {}, {"watch"}},
        {with({{"section", "6"}, {"isGreenKey", "true"}, {"isWatch", "true"}}), {"watch"}, {"watch"}},
    };
    for (const GiftCase& c : table) {
        std::string trace;
        for (const auto& [name, value] : c.state) trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        enterIn("House10", c.state, c.carried);
        letPresentationEnd();
        EXPECT_EQ(ItemManager::getInstance().items(), c.after);
        // Each gift still held must have raised its flag, as the flag is what blocks a second
        // gift. The first pair is spelled out to give the list its element type.
        for (const auto& [item, flag] : {std::pair{"green_key", "isGreenKey"}, {"liquid", "isLiquid"}, {"watch", "isWatch"}}) {
            if (std::find(c.after.begin(), c.after.end(), item) != c.after.end()) {
                EXPECT_TRUE(GameStatus::getInstance().flag(flag)) << flag;
            }
        }
        // Entered again, nothing more is given, even with the gifts given away since.
        ItemManager::getInstance().initItemList({});
        // Uses enter and not enterIn, which would wipe the flags just raised. With the inventory
        // emptied, only those flags can hold the gifts back.
        enter("House10");
        letPresentationEnd();
        EXPECT_TRUE(ItemManager::getInstance().items().empty());
    }
}

// One tap in House10 and its answer: a remark, a switch to another scene, or neither.
struct DoorCase {
    const char* hotspot;
    State state;
    /// The remark heard, or "" for none.
    const char* say;
    /// The scene switched to, with its room and the exit id it was left by, or "" for none.
    const char* go;
    // Compared with the currentSceneRoomId field once the switch has begun.
    const char* room;
    const char* exit;
};

TEST_F(House, TheGreenDoorAndTheWayBackAnswerBySection) {
    // The old man's gifts are all given, so that none opens the inventory.
    auto key = [](const char* section, State more = {}) {
        // The section comes first and the base has exactly four fields; the trace text below
        // relies on both, taking state[0] as the section and a size over 4 as a sign of an extra
        // flag.
        State s = {{"section", section}, {"isGreenKey", "true"}, {"isLiquid", "true"}, {"isWatch", "true"}};
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    // The green door needs the key and then follows the story: section 2 leads to TimeTravelMovie
    // and section 4 to DestroyDoorMovie, but once isDoorDestroyed is set a tap in section 4 does
    // nothing. The way back, btn01, is barred in section 6 until isGreenDoorBroken. The keys
    // break_grean_door and break_green_door are two different remarks, so their spelling matters.
    const std::vector<DoorCase> table = {
        {"doorbtn02", {{"section", "1"}}, "door_lock", "", "", ""},
        {"doorbtn02", {{"section", "2"}}, "door_lock", "", "", ""},
        {"doorbtn02", key("2"), "", "TimeTravelMovie", "time_room", "2"},
        {"doorbtn02", key("3"), "break_grean_door", "", "", ""},
        {"doorbtn02", key("4"), "", "DestroyDoorMovie", "", "2"},
        {"doorbtn02", key("4", {{"isDoorDestroyed", "true"}}), "", "", "", ""},
        {"doorbtn02", key("5"), "break_grean_door", "", "", ""},
        {"doorbtn02", key("6"), "break_grean_door", "", "", ""},
        {"doorbtn02", key("6", {{"isGreenDoorBroken", "true"}}), "cannot_open", "", "", ""},
        {"doorbtn01", key("2"), "cannot_open", "", "", ""},
        {"btn01", key("4"), "", "House09", "", "1"},
        {"btn01", key("6"), "break_green_door", "", "", ""},
        {"btn01", key("6", {{"isGreenDoorBroken", "true"}}), "", "House09", "", "1"},
    };
    for (const DoorCase& c : table) {
        SCOPED_TRACE(std::string(c.hotspot) + " in section " + c.state[0].second +
                     (c.state.size() > 4 ? " with " + c.state.back().first : ""));
        // Holding the pointer keeps the room alive, so its clip can still be read after the switch
        // has started.
        auto room = enterIn("House10", c.state);
        engine::DisplayObject* hotspot = room->getDisplayItem(c.hotspot);
        ASSERT_TRUE(hotspot);
        tap(*hotspot);
        // A single tick is enough for the answer and short enough to catch the room still on its
        // exit label.
        tp.ticks(1);
        // With no remark expected, the whole subtitle layer must be empty.
        EXPECT_EQ(subtitle(), *c.say ? remark(c.say) : "");
        if (*c.go) {
            // The manager names the new scene as soon as the switch starts, while the old room is
            // still playing its way out.
            ASSERT_EQ(SceneManager::getInstance().currentSceneId(), std::optional<std::string>(c.go));
            EXPECT_EQ(GameStatus::getInstance().text("currentSceneRoomId"), c.room);
            EXPECT_EQ(room->mainMovie()->currentLabel(), std::string("OUTRO") + c.exit);
        } else {
            EXPECT_EQ(SceneManager::getInstance().currentSceneId(), std::optional<std::string>("House10"));
            // Staying in House10 is not enough; no switch may be under way either.
            EXPECT_FALSE(SceneManager::getInstance().switching());
        }
    }
}

}  // namespace
