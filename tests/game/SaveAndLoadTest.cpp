/*
 * Checks the text form of a saved game, its storage and the counting of play time. Progress lives
 * in GameStatus and the items in ItemManager; buildSaveText joins both into one string of
 * "&name=value" pieces, and applySaveText reads such a string back into them. Saving and loading
 * put that text into a named store. All of this is shared state, so tests reset it wherever they
 * need to prove that a value came from the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "Main.h"
#include "engine/platform/NamedStore.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SaveAndLoadManager.h"
#include "support/TestPlatform.h"

using testing_support::TestPlatform;

namespace {

// The platform is a member, so it exists before the constructor body shuts down leftovers of an
// earlier test and is destroyed only after the destructor body has done the same.
class SavedGameText : public ::testing::Test {
protected:
    SavedGameText() { Main::shutDown(); }
    ~SavedGameText() override { Main::shutDown(); }
    GameStatus& status() { return GameStatus::getInstance(); }
    TestPlatform tp;
};

}  // namespace

TEST_F(SavedGameText, WritesEveryProgressValueAndTheItemsLast) {
    // Set to true so that the name would stand out if it were written; the text must not contain
    // it.
    status().isGameStated = true;
    status().set("rgbColorAlphas", GameValue::List{1, 0.75, 1});
    status().set("medicineFeedTimes", 2);
    status().set("currentSceneInId", "1");
    ItemManager::getInstance().setItems({"watch", "liquid", "aspirin^gancao"});
    std::string text = SaveAndLoadManager::buildSaveText();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It fixes the first piece of the text.
    EXPECT_EQ(text.rfind("&isNurseShowUp=false&", 0), 0u);
    EXPECT_NE(text.find("&isBrakeOn=true&"), std::string::npos);
    // The closing "&" is part of the search, so the whole value is compared and not just its
    // beginning.
    EXPECT_NE(text.find("&rgbColorAlphas=1,0.75,1&"), std::string::npos);
    EXPECT_NE(text.find("&medicineFeedTimes=2&"), std::string::npos);
    EXPECT_EQ(text.find("isGameStated"), std::string::npos)
        << "the transient part is never written";
    EXPECT_EQ(text.find("language"), std::string::npos);
    EXPECT_TRUE(text.ends_with("&items=watch,liquid,aspirin^gancao"));
    ItemManager::getInstance().clear();
    // With no items the key is still written, with nothing after the equals sign.
    EXPECT_TRUE(SaveAndLoadManager::buildSaveText().ends_with("&items="));
}

// Each row loads one text into a fresh status and checks the written form and the kind of the
// resulting value. An unknown name gets its kind from how the value looks, a known one from its
// field.
TEST_F(SavedGameText, ReadsPiecesByTheReaderRules) {
    struct Case {
        const char* text;
        bool loads;
        const char* key;
        const char* expectWritten;  // null: the key must not exist
        const char* kind;
    };
    // Values such as "05", "007" and "1.50" stay text, which keeps their zeros. In "a=b=c" only
    // the part between the first two equals signs counts. A piece with an empty name or without
    // "=" is dropped while the rest still loads, but a text with no "&" is refused as a whole. For
    // a known field a wrong type changes nothing: "three" leaves section at 0.
    const Case cases[] = {
        {"&code=05", true, "code", "05", "text"},
        {"&code=007", true, "code", "007", "text"},
        {"&x=1.50", true, "x", "1.50", "text"},
        {"&x=NaN", true, "x", "NaN", "number"},
        {"&section=3", true, "section", "3", "number"},
        {"&isDogShown=true", true, "isDogShown", "true", "flag"},
        {"&currentSceneRoomId=", true, "currentSceneRoomId", "", "text"},
        {"&newKey=hello", true, "newKey", "hello", "text"},
        {"&a=b=c", true, "a", "b", "text"},
        {"&=orphan&isCoat=true", true, "", nullptr, ""},
        {"&justakey&isCoat=true", true, "justakey", nullptr, ""},
        {"no ampersand at all", false, "no ampersand at all", nullptr, ""},
        // Known fields are read by their type; a value of another type leaves the fresh one.
        {"&pswdOnCard=123456", true, "pswdOnCard", "123456", "text"},
        {"&currentSceneInId=1", true, "currentSceneInId", "1", "text"},
        {"&medicineArray=gancao", true, "medicineArray", "gancao", "list"},
        {"&medicineArray=true,5", true, "medicineArray", "true,5", "list"},
        {"&section=three", true, "section", "0", "number"},
        {"&isDogShown=5", true, "isDogShown", "false", "flag"},
        {"&rgbColorAlphas=1,x,1", true, "rgbColorAlphas", "1,1,1", "list"},
        {"&language=en", true, "language", nullptr, ""},
    };
    for (const Case& c : cases) {
        // Each row needs fresh values, since several rows expect the default to survive a bad
        // value.
        GameStatus::reset();
        EXPECT_EQ(SaveAndLoadManager::applySaveText(c.text), c.loads) << c.text;
        const GameValue* v = status().find(c.key);
        if (!c.expectWritten) {
            EXPECT_EQ(v, nullptr) << c.text;
            continue;
        }
        // Stops here if the value is missing, because the lines below read through the pointer.
        ASSERT_NE(v, nullptr) << c.text;
        EXPECT_EQ(v->written(), c.expectWritten) << c.text;
        std::string kind = v->isFlag()     ? "flag"
                           : v->isNumber() ? "number"
                           : v->isList()   ? "list"
                                           : "text";
        EXPECT_EQ(kind, c.kind) << c.text;
    }
}

// The items piece goes to ItemManager as a list split at commas. An empty piece must give no items
// at all, not one item with an empty name.
TEST_F(SavedGameText, ItemsAreSplitApartFromOtherValues) {
    SaveAndLoadManager::applySaveText("&section=1&items=watch");
    EXPECT_EQ(ItemManager::getInstance().items(), (std::vector<std::string>{"watch"}));
    ItemManager::getInstance().clear();
    SaveAndLoadManager::applySaveText("&section=1&items=");
    EXPECT_TRUE(ItemManager::getInstance().items().empty());
    SaveAndLoadManager::applySaveText("&items=a,b,c");
    EXPECT_EQ(ItemManager::getInstance().items(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SavedGameText, RoundTripKeepsCodesColoursAndUnknownNames) {
    status().set("pswdOnCard", "012345");
    status().set("pswdOnFloor", "654321");
    status().set("rgbColorAlphas", GameValue::List{0.75, 1, 0.5});
    // A name this game does not know must survive loading and saving, so it is stored beside the
    // known fields and written out with them.
    status().keepUnknown("broughtByAnOlderGame", "kept");
    std::string saved = SaveAndLoadManager::buildSaveText();
    // Clears the status, so that everything checked below can only have come from the text.
    GameStatus::reset();
    ASSERT_TRUE(SaveAndLoadManager::applySaveText(saved));
    EXPECT_EQ(status().text("pswdOnCard"), "012345") << "a leading zero keeps it a text";
    EXPECT_EQ(status().text("pswdOnFloor"), "654321");
    // The value "654321" looks like a number, but the field is known to hold text, and that
    // decides.
    EXPECT_TRUE(status().get("pswdOnFloor")->isText()) << "a code is read as the text it is";
    auto alphas = status().get("rgbColorAlphas")->list();
    // Adding to the element shows that it came back as a number and not as the characters "0.75".
    EXPECT_DOUBLE_EQ(alphas[0].number() + 0.25, 1.0);
    EXPECT_EQ(status().find("broughtByAnOlderGame")->text(), "kept");
    EXPECT_EQ(SaveAndLoadManager::buildSaveText(), saved)
        << "reading and writing again changes nothing";
}

// Follows the store from empty, through a save, to a reset. The order matters, because each step
// builds on what the one before left in the store.
TEST_F(SavedGameText, StoreDecidesFirstTimeAndSurvivesAnotherRun) {
    EXPECT_TRUE(SaveAndLoadManager::isFirstTime());
    // A stored "undefined" counts as no saved game, both for isFirstTime and for loadGame.
    tp.platform().store(SaveAndLoadManager::SO_NAME).set("savedata", "undefined");
    EXPECT_TRUE(SaveAndLoadManager::isFirstTime());
    EXPECT_FALSE(SaveAndLoadManager::loadGame());
    status().set("section", 4);
    SaveAndLoadManager::saveGame();
    EXPECT_FALSE(SaveAndLoadManager::isFirstTime());
    // This check also writes: the first call returns false and leaves the marker, so the same call
    // returns true the next time.
    EXPECT_FALSE(SaveAndLoadManager::checkInstall()) << "first launch writes the marker";
    EXPECT_TRUE(SaveAndLoadManager::checkInstall());

    // Opens the stores anew from the data folder, as another run would, so the values must have
    // reached the disk and not just the store in memory.
    auto reopened = engine::NamedStore::open(tp.dataDir(), SaveAndLoadManager::SO_NAME);
    ASSERT_TRUE(reopened.get("savedata"));
    EXPECT_NE(reopened.get("savedata")->find("&section=4&"), std::string::npos);
    auto install = engine::NamedStore::open(tp.dataDir(), SaveAndLoadManager::SO_INSTALL);
    EXPECT_EQ(install.get("INSTALL"), std::optional<std::string>("INSTALL"));

    SaveAndLoadManager::reset();
    EXPECT_TRUE(SaveAndLoadManager::isFirstTime());
}

// Each visit is rounded to whole seconds by itself, halves upwards: 61499 ms adds 61 and 61500 ms
// adds 62. A visit of 400 ms adds nothing and one of 500 ms adds 1.
TEST_F(SavedGameText, PlayTimeRoundsEachVisitHalvesUp) {
    struct Visit {
        double enterMs, leaveMs;
        double added;
    };
    // Times from the start of each visit's own stretch of the clock.
    const Visit visits[] = {{10000, 71499, 61}, {10000, 71500, 62}, {0, 400, 0}, {0, 500, 1}};
    for (const Visit& v : visits) {
        status().set("gameTime", 0);
        // The clock is only moved forward and never set back between rows, so just the time
        // between start and end may count, not the absolute reading.
        tp.ms(v.enterMs);
        SaveAndLoadManager::startRecordTime();
        tp.ms(v.leaveMs - v.enterMs);
        SaveAndLoadManager::endRecordTime();
        EXPECT_EQ(status().number("gameTime"), v.added) << v.enterMs << " to " << v.leaveMs;
    }
    // Checks that visits add up: the second minute is added to the first and does not replace it.
    status().set("gameTime", 0);
    for (int visit = 0; visit < 2; ++visit) {
        SaveAndLoadManager::startRecordTime();
        tp.ms(60000);
        SaveAndLoadManager::endRecordTime();
    }
    EXPECT_EQ(status().number("gameTime"), 120) << "two visits of a minute";
}
