/*
 * Plays the use and the burning of items in given scenes and checks what is said, which scene
 * follows, whether the item is still carried and which fields have changed. The cases are rows of
 * data that play() runs one after another, each from reset managers and emptied stages. A row ends
 * in a remark, in a scene switch that waits for the panel to close, or in neither, with the panel
 * still open. The last test plays nothing: it runs the world checker over the scenes, assets,
 * texts and rules together.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Scene.h"
#include "game/InventoryStage.h"
#include "managers/ItemUseManager.h"
#include "world/Condition.h"
#include "world/SceneConditions.h"
#include "world/WorldCheck.h"

using testing_support::InventoryStage;

namespace {

// One row of the use table, played: the scene shown, the state before, the item used, and
// either the remark heard (the panel stays open) or the switch made after the panel closed.
struct UseCase {
    const char* scene;
    const char* state;  // fields set before: "isFlag", "!isFlag", "field=N"
    const char* item;
    const char* say;    // the remark, if any
    // Looked at only when say is empty. When both are empty, the use neither speaks nor switches,
    // as with the folder that turns into its papers.
    const char* go;     // the scene entered, if any
    // Completes the label on which the old scene must stand after the switch: "2" means OUTRO2,
    // and an empty string means plain OUTRO.
    const char* exit;
    const char* entry;
    const char* room;
    bool itemStays;
    const char* after;  // fields that hold afterwards, as a condition's words
};

class ItemUse : public InventoryStage {
protected:
    // Splits the words at white space and sets one field for each. The "=" is looked for first,
    // then a leading "!", and a bare word sets true, so "isGateOpenning usedStone=4" sets a flag
    // and a number. Reading with >> yields no empty words, so w[0] exists.
    void setState(const std::string& words) {
        std::istringstream in(words);
        GameStatus& s = GameStatus::getInstance();
        for (std::string w; in >> w;) {
            std::size_t eq = w.find('=');
            if (eq != std::string::npos) {
                s.set(w.substr(0, eq), GameValue::read(w.substr(eq + 1)));
            } else if (w[0] == '!') {
                s.set(w.substr(1), GameValue(false));
            } else {
                s.set(w, GameValue(true));
            }
        }
    }
    // Checks the words against the current game state. Words that do not parse are reported and
    // count as not holding, so a misspelt row cannot pass unnoticed.
    bool holds(const std::string& words) {
        auto condition = Condition::parse(words);
        EXPECT_TRUE(condition) << words;
        return condition && condition.value().holds(SceneConditions(""));
    }

    // Plays the case from a fresh game and reports what differs.
    void play(const UseCase& c, ItemRow::Kind kind = ItemRow::Kind::Use) {
        SCOPED_TRACE(std::string(c.item) + " in " + c.scene + " with [" + c.state + "]");
        // A single test plays many rows on one fixture, so nothing may carry over from the row
        // before. The item manager is fetched only after its reset, and the fields are set before
        // the scene is entered, so that it starts in that state.
        GameStatus::reset();
        SceneManager::reset();
        ItemManager::reset();
        sceneStage->removeChildren();
        itemStage->removeChildren();
        ItemManager& items = ItemManager::getInstance();
        items.initStage(*itemStage);
        // The lighter is a bystander: it must still be there at the end, which shows that only the
        // item used was taken.
        items.initItemList({c.item, "lighter"});
        setState(c.state);
        enter(c.scene);
        Scene* before = SceneManager::getInstance().inScene();
        openPanel();
        if (kind == ItemRow::Kind::Use) {
            ItemUseManager::getInstance().useItem(c.item);
        } else {
            ItemUseManager::getInstance().burnItem(c.item);
        }
        tp.ticks(1);
        if (*c.say) {
            EXPECT_EQ(subtitle(), remark(c.say));
            EXPECT_EQ(items.panel(), ItemManager::Panel::Open) << "a remark leaves the panel open";
            EXPECT_EQ(SceneManager::getInstance().inScene(), before);
        } else if (!*c.go) {
            EXPECT_EQ(items.panel(), ItemManager::Panel::Open) << "no switch: the panel stays open";
        } else {
            EXPECT_EQ(SceneManager::getInstance().inScene(), before) << "no switch before the panel closed";
            letPanelClose();
            ASSERT_EQ(SceneManager::getInstance().currentSceneId(), std::optional<std::string>(c.go));
            GameStatus& s = GameStatus::getInstance();
            EXPECT_EQ(s.text("currentSceneInId"), c.entry);
            EXPECT_EQ(s.text("currentSceneRoomId"), c.room);
            // Some rows lead back to the same scene id, such as Bridge01_1 to Bridge01_1, where
            // the id cannot show that a switch took place. Comparing the objects does.
            EXPECT_NE(SceneManager::getInstance().inScene(), before) << "always a new scene";
            EXPECT_EQ(before->mainMovie()->currentLabel(), std::string("OUTRO") + c.exit);
        }
        EXPECT_EQ(items.hasItem(c.item), c.itemStays);
        EXPECT_TRUE(items.hasItem("lighter"));
        if (*c.after) {
            EXPECT_TRUE(holds(c.after)) << c.after;
        }
    }
};


TEST_F(ItemUse, EveryRowOfTheUseTable) {
    // The values follow the order of the fields in UseCase. In the first row the fifth stone
    // raises usedStone from 4 to 5 and enters Bridge01_1 again by entry 1 with room "yes"; in the
    // second the count goes from 5 to 6 and the ending movie follows instead. Refused rows leave
    // go, exit, entry and room empty, as play() does not read them there.
    const std::vector<UseCase> table = {
        // The gate.
        {"Bridge01_1", "isGateOpenning usedStone=4", "wind_stone", "", "Bridge01_1", "", "1", "yes", false, "usedStone=5"},
        {"Bridge01_1", "isGateOpenning usedStone=5", "evil_stone", "", "EndUseStoneMovie", "1", "", "", false, "usedStone=6"},
        {"Bridge01_1", "!isGateOpenning", "fire_stone", "item_cannt_use", "", "", "", "", true, "usedStone=0"},
        {"Bridge01", "isGateOpenning", "fire_stone", "item_cannt_use", "", "", "", "", true, ""},
        // The watch.
        {"House10", "", "watch", "", "GreenDoorMovie", "1", "", "", true, ""},
        {"House10", "isGreenDoorBroken", "watch", "item_cannt_use", "", "", "", "", true, ""},
        {"House02", "", "watch", "item_cannt_use", "", "", "", "", true, ""},
        // The doctor's coffee.
        {"Hospital25_0", "", "aspirin^gancao", "", "DrugDoctorMovie", "2", "", "", false, ""},
        {"Hospital25_0", "isDoctorRun", "aspirin^gancao", "item_cannt_use", "", "", "", "", true, ""},
        {"Hospital28_0", "", "aspirin^gancao", "item_cannt_use", "", "", "", "", true, "medicineFeedTimes=0"},
        {"House02", "", "aspirin^gancao", "item_cannt_use", "", "", "", "", true, ""},
        {"Hospital25_0", "", "morphine^niuhuang", "much_halm", "", "", "", "", true, ""},
        {"Hospital25_0", "", "baiguo^diazepam", "much_halm", "", "", "", "", true, ""},
        {"Hospital25_0", "isDoctorRun", "baiguo^diazepam", "item_cannt_use", "", "", "", "", true, ""},
        {"Bridge01", "", "morphine^niuhuang", "item_cannt_use", "", "", "", "", true, ""},
        // The patient.
        {"Hospital28_0", "medicineFeedTimes=5", "lingzhi^renshen", "", "FeedPatiantMovie", "2", "", "life", false, ""},
        {"Hospital28_0", "medicineFeedTimes=6", "lingzhi^renshen", "feed_too_much", "", "", "", "", true, ""},
        {"Hospital28_0", "isLifeStone", "lingzhi^renshen", "feed_too_much", "", "", "", "", true, ""},
        {"Hospital25_0", "", "lingzhi^renshen", "item_cannt_use", "", "", "", "", true, ""},
        {"Hospital25_0", "", "bajiao^chenpi", "unexpect_mix", "", "", "", "", true, ""},
        {"Hospital28_0", "medicineFeedTimes=2", "bajiao^chenpi", "", "FeedPatiantMovie", "2", "", "", false, ""},
        {"Hospital28_0", "medicineFeedTimes=6", "bajiao^chenpi", "feed_too_much", "", "", "", "", true, ""},
        {"House01", "", "bajiao^chenpi", "item_cannt_use", "", "", "", "", true, ""},
        // The remote in each room.
        {"Hospital28", "", "remoter", "remoter_in_room", "", "", "", "", true, ""},
        {"Hospital28_0", "", "remoter", "remoter_in_room", "", "", "", "", true, ""},
        {"Hospital30", "", "remoter", "", "SwitchRemoterMovie", "2", "", "", true, ""},
        {"House01", "", "remoter", "remoter_too_far", "", "", "", "", true, ""},
        {"Hospital30", "isRemoterUsed", "remoter", "item_used", "", "", "", "", true, ""},
        {"Hospital28", "isRemoterUsed", "remoter", "item_used", "", "", "", "", true, ""},
        // The glasses: their slots and the wall.
        {"Office09_1", "isBlueGlass", "blue_glass", "", "Office09_1", "1", "1", "", false, "!isBlueGlass isBlueGlassSet"},
        {"Office09_1", "isBlueGlassSet", "blue_glass", "item_cannt_use", "", "", "", "", true, ""},
        {"Office09_1", "!isRedGlassSet isRedGlass", "red_glass", "", "Office09_1", "1", "1", "", false, "!isRedGlass isRedGlassSet"},
        {"Office09_1", "isGreenGlassSet", "green_glass", "item_cannt_use", "", "", "", "", true, ""},
        {"Office10_1", "isGreenGlass", "green_glass", "", "Office10_1", "1", "1", "", false, "!isGreenGlass isGreenGlassOnWall"},
        {"Office10_1", "isBlueGlassOnWall", "red_glass", "item_cannt_use", "", "", "", "", true, "!isRedGlassOnWall"},
        {"House01", "", "blue_glass", "item_cannt_use", "", "", "", "", true, ""},
        // The bridge.
        {"Bridge01_0", "", "liquid", "", "FinishTaskMovie", "1", "", "", true, ""},
        {"Bridge01_0", "isLittleManDone", "liquid", "item_cannt_use", "", "", "", "", true, ""},
        {"Bridge03_1", "", "toolcase", "", "Bridge03_1", "1", "1", "", true, "isTireCoverOpen"},
        {"Bridge06_0", "isToolcase", "toolcase", "", "Bridge06_0", "1", "1", "", false, "isLadderUseful !isToolcase"},
        {"Bridge01", "", "toolcase", "item_cannt_use", "", "", "", "", true, ""},
        {"Bridge01", "isCarBroken", "tire", "", "Bridge01", "3", "3", "", false, "!isCarBroken"},
        {"Bridge03_1", "", "tire", "item_cannt_use", "", "", "", "", true, ""},
        // Anything else.
        {"House01", "", "green_key", "item_cannt_use", "", "", "", "", true, ""},
    };
    // A failed ASSERT ends only the row being played. The rest still run, and the trace names the
    // item, scene and state of the one that failed.
    for (const UseCase& c : table) play(c);
}

TEST_F(ItemUse, SixFeedingsInAllThenTheHealingOneIsRefusedToo) {
    for (int fed = 0; fed <= 6; ++fed) {
        // A named string, because the case keeps only a pointer to its characters and play() reads
        // them after the call has begun.
        std::string state = "medicineFeedTimes=" + std::to_string(fed);
        // Counts 0 to 5 are accepted, which makes six feedings, and with 6 already given the item
        // is refused and kept. The movie is named in the refused case too, but play() looks at the
        // remark first and ignores it.
        bool allowed = fed <= 5;
        play({"Hospital28_0", state.c_str(), "lingzhi^renshen", allowed ? "" : "feed_too_much",
              "FeedPatiantMovie", "2", "", "life", !allowed, ""});
    }
}

TEST_F(ItemUse, TheBurnRuleScaresTheDogAndOnlyTheCoatMakesTheFlameStone) {
    // The first three rows start alike and differ only in what is burnt, so the flame stone can
    // come only from the coat. Once isDogStep1 is set the coat is refused and kept, as is anything
    // burnable tried in House01, here mabu.
    const std::vector<UseCase> table = {
        {"House02", "", "mabu", "", "DogStep1Movie", "2", "", "", false, "!isFlameStoneGenerated"},
        {"House02", "", "chebook", "", "DogStep1Movie", "2", "", "", false, "!isFlameStoneGenerated"},
        {"House02", "", "coat", "", "DogStep1Movie", "2", "", "", false, "isFlameStoneGenerated"},
        {"House02", "isDogStep1", "coat", "item_cannt_burn", "", "", "", "", true, "!isFlameStoneGenerated"},
        {"House01", "", "mabu", "item_cannt_burn", "", "", "", "", true, ""},
    };
    for (const UseCase& c : table) play(c, ItemRow::Kind::Burn);
}

TEST_F(ItemUse, TheFolderOpenedAnywhereBecomesItsPapersPresentedAtOnce) {
    for (const char* scene : {"House01", "Bridge01"}) {
        SCOPED_TRACE(scene);
        // With neither remark nor scene, play() expects the panel to stay open and the folder to
        // be gone. The fixture is left as it was, so the checks below look at the same game.
        play({scene, "", "folder", "", "", "", "", "", false, ""});
        ItemManager& items = ItemManager::getInstance();
        EXPECT_EQ(items.items(), (std::vector<std::string>{"folder_file", "lighter"}));
        ASSERT_TRUE(items.navigation());
        EXPECT_EQ(items.navigation()->itemViewType(), "NEW_ITEM");
        // The carousel is already of the new kind at this point, but its clip is given two frames
        // to appear.
        tp.ticks(2);
        ASSERT_TRUE(items.navigation()->newItemClip()) << "the papers are presented";
    }
}

TEST_F(ItemUse, TheRowsOfTheTableAgreeWithTheGame) {
    auto faults = WorldCheck::run({SceneFactory::world(), tp.platform().assets(),
                                   TextContentManager::getInstance().xmllist(), SceneFactory::rules(),
                                   SceneFactory::classNames(), Main::musicTrackIds()});
    // The faults are joined into one text and compared with the empty string, so a failure prints
    // all that remain at once and not just their number.
    std::string all;
    for (const auto& f : faults) {
        // The game's own scene clips are not part of this stand-in world.
        if (f.find("is a scene clip that no registered scene uses") == std::string::npos) all += f + "\n";
    }
    EXPECT_EQ(all, "");
}

}  // namespace
