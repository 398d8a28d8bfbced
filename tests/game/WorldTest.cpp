/*
 * Tests the world data from its smallest part upward: conditions, the reader that turns XML into a
 * World, the check of a World against assets, texts and rules, and scenes played on a stage. The
 * reading tests work on text alone, with FakeContext standing in for the game state. WorldData
 * brings up the platform with the game's assets and texts, and WorldPlay builds on it: a test
 * installs a World in SceneFactory, enters a scene, then taps or ticks. The effects are read back
 * from the scene and from the singletons GameStatus and ItemManager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Container.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/platform/ContentFaults.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"
#include "scenes/StartScene.h"
#include "support/TestPlatform.h"
#include "world/Condition.h"
#include "world/RuleBook.h"
#include "world/World.h"
#include "world/WorldCheck.h"

using testing_support::TestPlatform;
namespace fs = std::filesystem;

namespace {

// Keeps the state a condition asks about in plain members, so a test can set it without GameStatus
// or ItemManager. A field that was not set reads as 0, false or empty text instead of failing.
class FakeContext : public ConditionContext {
public:
    // The transparent comparator lets find() and count() take the string_view arguments directly;
    // with the default one the lookups below would not compile.
    std::map<std::string, double, std::less<>> numbers;
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> items;
    std::string roomId;

    // Flags and numbers share one map, so a flag is simply a number other than 0: with section at
    // 2, the bare term section would hold too.
    bool flag(std::string_view f) const override { return number(f) != 0; }
    double number(std::string_view f) const override {
        auto it = numbers.find(f);
        return it == numbers.end() ? 0 : it->second;
    }
    std::string text(std::string_view f) const override {
        auto it = texts.find(f);
        return it == texts.end() ? "" : it->second;
    }
    // Tells a field that holds 0 from one that is not a number at all, which number() cannot do
    // because it gives 0 for both.
    bool holdsNumber(std::string_view f) const override { return numbers.count(f) > 0; }
    bool hasItem(std::string_view i) const override {
        return std::find(items.begin(), items.end(), i) != items.end();
    }
    const std::string& room() const override { return roomId; }
};

// Terms side by side must all hold, and | separates alternatives of which one is enough. The last
// row shows the grouping: isDogStep1 is 0, section=2 holds but the watch is missing, and the room
// is house, so all three alternatives fail.
TEST(Conditions, EveryTermKindHoldsAsWritten) {
    FakeContext c;
    c.numbers = {{"isDogShown", 1}, {"isDogStep1", 0}, {"section", 2}};
    // The leading zero matters. Text fields compare as text, so 012345 matches and 12345 does not,
    // although the two are equal as numbers.
    c.texts = {{"pswdOnCard", "012345"}};
    c.items = {"green_key"};
    c.roomId = "house";
    const std::vector<std::pair<const char*, bool>> table = {
        {"", true},
        {"isDogShown", true},
        {"!isDogShown", false},
        {"isDogStep1", false},
        {"!isDogStep1 isDogShown", true},
        {"isDogShown isDogStep1", false},
        {"section=2", true},
        {"section!=2", false},
        {"section<2", false},
        {"section<=2", true},
        {"section>1", true},
        {"section>=3", false},
        {"pswdOnCard=012345", true},
        {"pswdOnCard=12345", false},
        {"has:green_key", true},
        {"!has:green_key", false},
        {"has:watch", false},
        {"room=house", true},
        {"room!=house", false},
        {"room=office", false},
        {"section<2 | isDogShown", true},
        {"section<2 | isDogStep1", false},
        {"isDogStep1|section=2 has:green_key", true},
        {"isDogStep1 | section=2 has:watch | room=office", false},
    };
    for (const auto& [written, expected] : table) {
        auto condition = Condition::parse(written);
        ASSERT_TRUE(condition) << written << ": " << condition.error().message;
        EXPECT_EQ(condition.value().holds(c), expected) << written;
    }
}

// Refusals come in two kinds with different messages: a term that cannot be read, and an
// alternative with nothing in it.
TEST(Conditions, MalformedTermsAreRefusedWithTheTermNamed) {
    // A sign in front goes with a flag or has:, not with a comparison, so !section=2 is refused
    // while section!=2 is fine. The last text shows that a good first alternative does not excuse
    // a bad second one.
    for (const char* written : {"!", "is-flag", "section<", "section<two", "=3", "!section=2",
                                "has:", "room<house", "room=", "has:a,b", "isX | section<"}) {
        auto condition = Condition::parse(written);
        ASSERT_FALSE(condition) << written;
        EXPECT_NE(condition.error().message.find("condition term"), std::string::npos) << written;
    }
    // Only an empty part beside a | is a fault. The wholly empty condition is valid and holds, as
    // the first row of the table above shows.
    for (const char* written : {"|", "isX |", "| isX", "isX || isY", "isX |  | isY"}) {
        auto condition = Condition::parse(written);
        ASSERT_FALSE(condition) << written;
        EXPECT_NE(condition.error().message.find("an empty alternative"), std::string::npos) << written;
    }
}

TEST(WorldReading, FaultsNameTheFileTheLineAndWhatIsWrong) {
    const char* text = R"(<world>
  <place id="A" entries="1" exits="1" colour="red">
    <hotspot name="btn01" shown="section<" go="B" exit="x"/>
    <hotspot name="btn01"/>
    <hotspot name="door" say="k"><when test="isX" say="a"/></hotspot>
    <hotspot name="man"><else say="a"/><when test="isX" say="b"/></hotspot>
    <hotspot name="cap" cn="门"/>
    <hatch/>
  </place>
  <cutscene id="A"><end entry="1"/></cutscene>
  <cutscene id="M"/>
</world>)";
    auto world = World::fromText(text, "house.xml");
    ASSERT_FALSE(world);
    const std::string& m = world.error().message;
    // Each text only has to occur somewhere in the joined message, so neither the order of the
    // faults nor extra ones are checked here.
    for (const char* expected : {
             "house.xml:2: unknown attribute colour on <place>",
             "house.xml:3: shown: condition term \"section<\"",
             "house.xml:3: exit \"x\" is not 1 to 9",
             "house.xml:4: hotspot btn01 twice",
             "house.xml:5: actions go either on the element or in its branches, not both",
             "house.xml:6: <else> must be the last branch",
             "house.xml:7: hotspot cap: a caption needs both cn and en",
             "house.xml:8: unknown element <hatch> in <place>",
             "house.xml:10: entry without go",
             "house.xml:10: scene A defined twice",
             "house.xml:11: cutscene M needs exactly one <end>",
         }) {
        EXPECT_NE(m.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << m;
    }
}

// Covers the two ways to make a <built> row conditional, a test on the row or <when> branches
// inside it, which may not be mixed, and the child:frame form of its frame list.
TEST(WorldReading, BuiltRowsTakeATestOrBranchesAndFramesNameAChildAndAFrame) {
    auto world = World::fromText(R"(<world>
  <place id="A" entries="1" exits="1">
    <built test="isX"><when test="isY" stop="fan"/></built>
    <built frame="sign"/>
    <built test="!isBrakeOn" stop="fan" frame="sign:2 medicine:GANCAO" remove="stoneman file"/>
  </place>
</world>)", "passages.xml");
    ASSERT_FALSE(world);
    const std::string& m = world.error().message;
    EXPECT_NE(m.find("passages.xml:3: a test on <built> goes with its actions, not with branches"), std::string::npos) << m;
    EXPECT_NE(m.find("passages.xml:4: frame sign: write child:frame or child:LABEL"), std::string::npos) << m;
    EXPECT_EQ(m.find("passages.xml:5"), std::string::npos) << m;

    auto good = World::fromText(R"(<world><place id="A" entries="1" exits="1">
      <built test="!isBrakeOn" stop="fan" frame="sign:2 medicine:GANCAO"/></place></world>)");
    ASSERT_TRUE(good) << good.error().message;
    // A test written on the row itself ends up as the condition of a single branch. Code that
    // walks the branches therefore handles this short form and the <when> form alike.
    const Reaction& built = good.value().place("A")->built.at(0);
    ASSERT_EQ(built.branches.size(), 1u);
    EXPECT_EQ(built.branches[0].when.terms().size(), 1u);
    const Action& a = built.branches[0].action;
    EXPECT_EQ(a.stops, std::vector<std::string>{"fan"});
    ASSERT_EQ(a.frames.size(), 2u);
    EXPECT_EQ(a.frames[1].child, "medicine");
    // The frame is kept as text, because the part after the colon may be a label as well as a
    // number such as the 2 in sign:2.
    EXPECT_EQ(a.frames[1].frame, "GANCAO");
}

// Several rows can match one item, and the most specific whose test holds wins. For aspirin^gancao
// in Hospital25_0 three rows match: any mixture, any mixture in that scene, and this very mixture
// in that scene. The last is tried first although it is written after the others.
TEST(WorldReading, ItemRulesAreTriedMostSpecificFirstThenAsWritten) {
    auto world = World::fromText(R"(<world>
      <use item="^" say="any_mixture"/>
      <use item="remoter" test="isRemoterUsed" say="item_used"/>
      <use item="remoter" say="remoter_too_far"/>
      <use item="^" scene="Hospital25_0" say="unexpect_mix"/>
      <use item="aspirin^gancao" scene="Hospital25_0" test="!isDoctorRun" remove="*" set="usedStone+=1"/>
      <burn item="*" scene="House02" test="!isDogStep1" remove="*"/>
    </world>)");
    ASSERT_TRUE(world) << world.error().message;
    FakeContext c;
    // Turns the row found into one text to compare: its remark, or its remove value in brackets if
    // it has no remark, or "-" if no row matched. So "(*)" stands for the aspirin^gancao row.
    auto say = [&](const char* item, const char* scene) -> std::string {
        const ItemRow* row = world.value().findItemRow(ItemRow::Kind::Use, item, scene, c);
        return row ? (row->action.say.empty() ? "(" + row->action.remove + ")" : row->action.say) : "-";
    };
    EXPECT_EQ(say("aspirin^gancao", "Hospital25_0"), "(*)");
    EXPECT_EQ(say("baiguo^diazepam", "Hospital25_0"), "unexpect_mix");
    EXPECT_EQ(say("baiguo^diazepam", "House01"), "any_mixture");
    // Both remoter rows are equally specific, so they are tried as written. The first needs
    // isRemoterUsed, which is still unset and reads as 0, so the second one answers.
    EXPECT_EQ(say("remoter", "House01"), "remoter_too_far");
    EXPECT_EQ(say("watch", "House01"), "-");
    // With both flags set the answers change over: the first remoter row now holds, while the
    // aspirin^gancao row fails its !isDoctorRun and the search falls back to the scene's general
    // mixture row.
    c.numbers["isRemoterUsed"] = 1;
    c.numbers["isDoctorRun"] = 1;
    EXPECT_EQ(say("remoter", "House01"), "item_used");
    EXPECT_EQ(say("aspirin^gancao", "Hospital25_0"), "unexpect_mix");
    // Use and burn rows are searched separately. The burn row takes any item in House02 while
    // isDogStep1 is unset, yet the same item and scene find nothing among the use rows.
    EXPECT_TRUE(world.value().findItemRow(ItemRow::Kind::Burn, "mabu", "House02", c));
    EXPECT_FALSE(world.value().findItemRow(ItemRow::Kind::Use, "mabu", "House02", c));
    const auto& rows = world.value().itemRows();
    // Only the aspirin^gancao row has a set, so it is found by that instead of by position, which
    // would tie the test to the order itemRows() keeps. Its usedStone+=1 is read as an addition of
    // the text "1".
    auto counted = std::find_if(rows.begin(), rows.end(), [](const ItemRow& r) { return !r.action.sets.empty(); });
    ASSERT_NE(counted, rows.end());
    EXPECT_TRUE(counted->action.sets[0].add);
    EXPECT_EQ(counted->action.sets[0].value, "1");
}

// In b.xml place B is correct and place C lacks its entries and exits. The fault in C must cost B
// its place too, while a.xml is kept, and the faults go to the callback while a World still comes
// back.
TEST(WorldReading, AFileWithFaultsAddsNothingAndTheOthersStay) {
    fs::path dir = TestPlatform::freshDataDir();
    // Each stream is a temporary that closes at the end of its statement, so both files are fully
    // written before the directory is loaded.
    std::ofstream(dir / "a.xml") << R"(<world><place id="A" entries="1" exits="1"/></world>)";
    std::ofstream(dir / "b.xml") << R"(<world><place id="B" entries="1" exits="1"/><place id="C"/></world>)";
    std::vector<std::string> faults;
    World world = World::loadOrReport(dir, [&](const std::string& f) { faults.push_back(f); });
    EXPECT_TRUE(world.place("A"));
    EXPECT_FALSE(world.place("B")) << "a file is taken whole or not at all";
    EXPECT_FALSE(faults.empty());
    fs::remove_all(dir);
}

// The game's own data, loaded as the program loads it.
class WorldData : public ::testing::Test {
protected:
    // The platform is created in the initialiser list because the body already needs it in place:
    // the texts are loaded there, with layer passed along.
    WorldData() : tp(TestPlatform::withGameAssets()) {
        TextContentManager::getInstance().init(layer, fs::path(CORVANE_SOURCE_DIR) / "content");
    }
    // The destructor body runs before the members are destroyed, so the program shuts down while
    // the test platform and layer still exist.
    ~WorldData() override { Main::shutDown(); }

    // Gathers what the rows are compared with: clips, texts, named rules, registered scene classes
    // and music tracks. The result has one text for each fault, so an empty list means agreement.
    std::vector<std::string> check(const World& world, const RuleBook& rules) {
        return WorldCheck::run({world, tp->platform().assets(),
                                TextContentManager::getInstance().xmllist(), rules,
                                SceneFactory::classNames(), Main::musicTrackIds()});
    }

    // Declared before layer, so that it is created first and destroyed last.
    std::unique_ptr<TestPlatform> tp;
    engine::Container layer;
};

// Run this after changing a row, clip, text or rule name: the game's own world directory must give
// no fault at all. The faults are joined so that a failure prints the whole list at once.
TEST_F(WorldData, EveryRowAgreesWithTheClipsTextsStateAndRegistry) {
    auto world = World::load(fs::path(CORVANE_SOURCE_DIR) / "world");
    ASSERT_TRUE(world) << world.error().message;
    auto faults = check(world.value(), RuleBook::game());
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The broken world still loads, since its XML is well formed by the reader's rules. Its faults lie
// in what the rows refer to, which only the comparison with the other data can show.
TEST_F(WorldData, ABrokenWorldIsFoundRowByRow) {
    auto world = World::load(fs::path(CORVANE_TEST_DATA) / "world_broken");
    ASSERT_TRUE(world) << world.error().message;
    auto faults = check(world.value(), RuleBook::game());
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    // The numbers are lines of broken.xml, so a line inserted there moves those below it. The
    // AssetHouse03 fault has no line because it concerns a clip that no scene uses, not a row.
    for (const char* expected : {
             "broken.xml:5: scene House01: clip AssetHouse01 has no label INTRO4",
             "broken.xml:8: go House99: no scene of that id is registered",
             "broken.xml:9: scene House01: hotspot chimney is not in AssetHouse01.bg",
             "broken.xml:9: remark no_such_remark has no text in cn",
             "broken.xml:12: condition isNoSuchFlag: no such field of the saved game state",
             "broken.xml:13: go House01: the leaving clip AssetHouse02 has no label OUTRO9",
             "broken.xml:14: set section: not a flag",
             "broken.xml:15: no rule named noSuchRule",
             "asset library: clip AssetHouse03 is a scene clip that no registered scene uses",
             "broken.xml:25: item no_such_thing is not in the items document",
             "broken.xml:25: scene House77: no registered scene has that id",
             "broken.xml:26: mixture gancao^aspirin: its parts go in ascending order, aspirin^gancao",
             "broken.xml:27: go House02: the leaving clip AssetHouse01 has no label OUTRO5",
             "broken.xml:27: set isCard: a flag is set as name or !name",
             "broken.xml:28: clip dog: AssetDogShowMovie has no such child clip",
             "broken.xml:28: clip nothing: AssetDogShowMovie has no such child clip",
             "broken.xml:29: cue sound01: clip AssetNurseShowMovie never sends it",
             "broken.xml:29: music no_track: no such track",
             "broken.xml:29: child nurse: AssetNurseShowMovie has no such child",
         }) {
        EXPECT_NE(all.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << all;
    }
}

// A small world played on the real stage: captions, unwired buttons, named rules.
class WorldPlay : public WorldData {
protected:
    // Has to come before enter(), because SceneFactory creates scenes from the world and rules
    // handed over here. The default empty rule book serves worlds whose rows name no rule.
    void install(const char* text, RuleBook rules = {}) {
        auto world = World::fromText(text);
        ASSERT_TRUE(world) << world.error().message;
        SceneFactory::installWorld(std::make_shared<const World>(std::move(world).value()),
                                   std::move(rules));
    }
    // Puts the scene on the stage first, then starts its intro and lets twelve ticks pass, so
    // tests look at and tap a scene that is already running.
    std::shared_ptr<Scene> enter(const char* id, const std::string& room = "") {
        auto scene = SceneFactory::create(id, room);
        stageRoot->addChild(scene);
        scene->playIntro("1");
        tp->ticks(12);
        return scene;
    }
    // Passes only a position to the stage, which finds the target itself, so the tap takes the
    // same way as a player's. The object must be on the stage already, for its bounds to give the
    // right centre.
    void tap(engine::DisplayObject& o) {
        engine::Point c = o.stageBounds().center();
        tp->stage().pointerDown(c);
        tp->stage().pointerUp(c);
    }
    void SetUp() override {
        stageRoot = std::make_shared<engine::Container>();
        tp->stage().addChild(stageRoot);
    }
    std::shared_ptr<engine::Container> stageRoot;
};

// The clip has a btn02 for which the world has no row, so that button is removed and reported.
// mapBtn has a row without a caption and stays, with an empty caption.
TEST_F(WorldPlay, CaptionsFollowTheLanguageAndUnwiredButtonsAreTakenOut) {
    install(R"(<world>
      <place id="House01" entries="1" exits="1">
        <hotspot name="door1Btn" cn="门" en="Door"/>
        <hotspot name="mapBtn"/>
        <hotspot name="btn01"/>
      </place></world>)");
    // Set before the scene is built, so the door takes its en caption and not the cn one.
    GameStatus::getInstance().language = "en";
    // The missing btn02 row will be reported as a content fault; it is announced here and checked
    // at the end to be the only one.
    tp->expectContentFaults();
    auto scene = enter("House01");
    auto* door = dynamic_cast<engine::Button*>(scene->getDisplayItem("door1Btn"));
    ASSERT_TRUE(door);
    EXPECT_EQ(door->art().caption, "Door");
    auto* map = dynamic_cast<engine::Button*>(scene->getDisplayItem("mapBtn"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->art().caption, "") << "a code name is never shown";
    EXPECT_EQ(scene->getDisplayItem("btn02"), nullptr) << "a button without a row is taken out";
    ASSERT_EQ(tp->platform().faults().reported().size(), 1u);
    EXPECT_EQ(tp->platform().faults().reported()[0],
              "scene House01: hotspot btn02 of its clip has no row");
}

// Taps the dog three times as the state changes. Its branches are tried from the top, and within
// the chosen branch the flags are set before the rule runs.
TEST_F(WorldPlay, BranchesTakesAndNamedRulesRunInTheirOrder) {
    std::vector<std::string> calls;
    RuleBook rules;
    // Notes the scene, the object tapped and the state of isCard at the moment of the call, which
    // makes the order of set and rule visible in the recorded text.
    rules.add("knock", [&](Scene& s, engine::DisplayObject* tapped) {
        calls.push_back(s.id() + ":" + (tapped ? tapped->name() : "-") + ":" +
                        (GameStatus::getInstance().flag("isCard") ? "card" : "no card"));
    });
    install(R"(<world>
      <place id="House02" entries="1" exits="1">
        <hotspot name="stone" take="fire_stone" set="isFlameStone countFireStone"/>
        <hotspot name="dog">
          <when test="isCard has:fire_stone" say="dog1"/>
          <when test="has:fire_stone" set="isCard" rule="knock"/>
          <else say="scared_dog"/>
        </hotspot>
        <hotspot name="door1Btn"/><hotspot name="door2Btn"/><hotspot name="btn01"/><hotspot name="btn02"/>
      </place></world>)",
            std::move(rules));
    auto scene = enter("House02");
    auto* dog = scene->getDisplayItem("dog");
    ASSERT_TRUE(dog);
    // Neither the card nor the stone is there yet, so both <when> branches fail and <else>
    // answers, without calling the rule.
    tap(*dog);
    EXPECT_TRUE(calls.empty());
    auto* stone = scene->getDisplayItem("stone");
    ASSERT_TRUE(stone);
    // One tap does three things: it hides the stone, adds fire_stone to the items and sets both
    // flags named in set.
    tap(*stone);
    EXPECT_FALSE(stone->visible());
    EXPECT_TRUE(ItemManager::getInstance().hasItem("fire_stone"));
    EXPECT_TRUE(GameStatus::getInstance().flag("countFireStone"));
    // The stone is held but isCard is not set, so the second branch is chosen. It sets isCard and
    // then calls knock, which already sees the card.
    tap(*dog);
    EXPECT_EQ(calls, std::vector<std::string>{"House02:dog:card"}) << "set comes before the rule";
    // Now the conditions of the first two branches both hold. The first one only speaks, so the
    // number of calls stays at one.
    tap(*dog);
    EXPECT_EQ(calls.size(), 1u) << "the first branch that holds wins";
}

TEST_F(WorldPlay, CutscenesHearTheirClipsCuesAndActionsHideAndShowChildren) {
    install(R"(<world>
      <closeup id="Office10_1" entries="1" exits="1">
        <built hide="redray"/>
        <hotspot name="greenglass" show="redray"/>
        <hotspot name="backBtn"/>
      </closeup>
      <cutscene id="OldGuy1Movie">
        <cue name="sound01" set="isCard"/>
        <cue name="sound01_over" set="!isCard isGun"/>
        <end/>
      </cutscene></world>)");
    // The <built> row acts while the scene is being made, so redray is already hidden here. Hiding
    // differs from removal: the child can still be looked up, and a later show brings it back.
    auto wall = enter("Office10_1");
    engine::DisplayObject* ray = wall->getDisplayItem("redray");
    ASSERT_TRUE(ray) << "a hidden child stays in the scene";
    EXPECT_FALSE(ray->visible());
    tap(*wall->getDisplayItem("greenglass"));
    EXPECT_TRUE(ray->visible());

    auto movie = SceneFactory::create("OldGuy1Movie");
    stageRoot->addChild(movie);
    movie->playIntro();
    GameStatus& status = GameStatus::getInstance();
    // Steps one tick at a time to stop right after the first cue, before the second can set isGun.
    // The limit of 2000 ticks ends the test with a failure if the cue does not come.
    for (int i = 0; i < 2000 && !status.flag("isCard"); ++i) tp->ticks(1);
    EXPECT_TRUE(status.flag("isCard"));
    EXPECT_FALSE(status.flag("isGun"));
    // Time enough for sound01_over, whose row sets isGun and clears isCard again.
    tp->ticks(200);
    EXPECT_TRUE(status.flag("isGun"));
    EXPECT_FALSE(status.flag("isCard")) << "each cue acts when the clip sends it";
}

}  // namespace
