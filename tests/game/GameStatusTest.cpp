/*
 * Pins down the rules of the saved record: how written values are classified and numbers
 * formatted, what a fresh record holds, how its random parts are spread, and that misuse of a
 * field in code ends the process. The record is one shared instance, so the tests that use it
 * reset it before and after. Where a fresh record is needed a TestPlatform is made first, and the
 * tests of random draws give each one a different seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "managers/GameStatus.h"
#include "managers/GameValue.h"
#include "support/TestPlatform.h"

using testing_support::TestPlatform;

// Text counts as a number only in the form that formatNumber would write, so nothing changes when
// it is written back: "0.25" is a number, but "1.50" and "05" stay text, and so does "1e21", whose
// written form is "1e+21". A comma makes a list, even with nothing after it.
TEST(GameValueReading, ClassifiesWrittenValuesAsTheSavedGameReaderDoes) {
    struct Case {
        const char* written;
        const char* kind;
        const char* readBack;
    };
    const Case cases[] = {
        {"true", "flag", "true"},   {"false", "flag", "false"}, {"5", "number", "5"},
        {"0.25", "number", "0.25"}, {"NaN", "number", "NaN"},   {"-3", "number", "-3"},
        {"05", "text", "05"},       {"007", "text", "007"},     {"1.50", "text", "1.50"},
        {"", "text", ""},           {"1e21", "text", "1e21"},   {"House01", "text", "House01"},
        {" 5", "text", " 5"},       {"True", "text", "True"},   {"1,0.75,1", "list", "1,0.75,1"},
        {"a,", "list", "a,"},
    };
    for (const Case& c : cases) {
        GameValue v = GameValue::read(c.written);
        std::string kind = v.isFlag()     ? "flag"
                           : v.isNumber() ? "number"
                           : v.isList()   ? "list"
                                          : "text";
        EXPECT_EQ(kind, c.kind) << c.written;
        EXPECT_EQ(v.written(), c.readBack) << c.written;
    }
    GameValue alphas = GameValue::read("0.75,1,0.5");
    ASSERT_TRUE(alphas.isList());
    // The items of a list are classified one by one, so these can be used in sums.
    EXPECT_TRUE(alphas.list()[0].isNumber());
    EXPECT_DOUBLE_EQ(alphas.list()[0].number() + 0.25, 1.0);
}

TEST(GameValueWriting, NumbersTakeTheirShortestForm) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {3725, "3725"},
        {100000, "100000"},
        {0.25, "0.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1e-7, "1e-7"},
        {std::nan(""), "NaN"},
    };
    for (auto [n, text] : cases) {
        EXPECT_EQ(GameValue::formatNumber(n), text);
        // NaN equals nothing, itself included, so it cannot be compared after reading back. The
        // second condition leaves out both 0 and -0.0.
        if (!std::isnan(n) && n != 0) {
            EXPECT_EQ(GameValue::read(text), GameValue(n)) << text;
        }
    }
}

TEST(GameStatusRecord, FreshRecordHasEveryFieldInOrderWithItsInitialValue) {
    TestPlatform tp;
    GameStatus::reset();
    const auto& p = GameStatus::getInstance().progress();
    // Stops here on a wrong count, so the first and last fields are looked at only in a record of
    // the expected size.
    ASSERT_EQ(p.size(), 93u) << "every field of a fresh record, none of those that come later";
    EXPECT_EQ(p.front().first, "isNurseShowUp");
    EXPECT_EQ(p.back().first, "countEvilStone");
    auto& gs = GameStatus::getInstance();
    EXPECT_TRUE(gs.flag("isBrakeOn"));
    EXPECT_TRUE(gs.flag("isLadderBroken"));
    EXPECT_FALSE(gs.flag("isDogShown"));
    EXPECT_EQ(gs.get("rgbColorAlphas")->text(), "1,1,1");
    EXPECT_EQ(gs.number("maxFeedTimes"), 5);
    // A known field can still be without a value: the field table has currentSceneId as text, yet
    // a fresh record does not hold it.
    EXPECT_FALSE(gs.has("currentSceneId"));
    EXPECT_FALSE(gs.isGameStated);
    EXPECT_EQ(gs.language, "cn");
    GameStatus::reset();
}

TEST(GameStatusRecord, DrawsCodesAndTargetColoursWithTheRightDistributions) {
    std::map<double, int> levels;
    std::map<char, int> cardDigits, floorDigits;
    std::set<std::string> cards;
    const int seeds = 400;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Made anew for each seed and before the reset, so that the record is drawn under that
        // seed.
        TestPlatform tp(std::vector<engine::ClipDefinition>{}, static_cast<std::uint64_t>(seed));
        GameStatus::reset();
        auto& gs = GameStatus::getInstance();
        std::string card = gs.text("pswdOnCard"), floor = gs.text("pswdOnFloor");
        ASSERT_EQ(card.size(), 6u);
        ASSERT_EQ(floor.size(), 6u);
        cards.insert(card);
        for (char c : card) ++cardDigits[c];
        for (char c : floor) ++floorDigits[c];
        auto alphas = gs.get("compareColorAlphas")->list();
        ASSERT_EQ(alphas.size(), 3u);
        int packed = 0;
        for (const auto& a : alphas) {
            // Exact doubles work as keys here, because 0.25, 0.5 and 0.75 have exact binary forms.
            ++levels[a.number()];
            // Packs the three levels into one number, a byte each, first level highest. For 0.25,
            // 0.5 and 0.75 the bytes are 64, 128 and 191, giving 64 * 65536 + 128 * 256 + 191 =
            // 4227263.
            packed = packed * 256 + static_cast<int>(std::lround(255 * a.number()));
        }
        EXPECT_EQ(gs.number("compareColor"), packed);
        GameStatus::reset();
    }
    EXPECT_GT(cards.size(), static_cast<std::size_t>(seeds * 9 / 10)) << "fresh records differ";
    // Has to come before the look-ups below, since operator[] would add a missing level with a
    // count of 0.
    ASSERT_EQ(levels.size(), 3u) << "only 0.25, 0.5 and 0.75: never 0 or 1";
    const int draws = seeds * 3;
    // With 1200 draws the standard deviation of a share is below 0.015, so 0.05 leaves wide room
    // for chance.
    EXPECT_NEAR(levels[0.25] / double(draws), 0.25, 0.05);
    EXPECT_NEAR(levels[0.5] / double(draws), 0.5, 0.05);
    EXPECT_NEAR(levels[0.75] / double(draws), 0.25, 0.05);
    EXPECT_EQ(cardDigits.size(), 10u);
    EXPECT_EQ(floorDigits.size(), 7u) << "floor code digits are 0 to 6";
    // The map is sorted by digit, so its last key is the highest one drawn.
    EXPECT_EQ(floorDigits.rbegin()->first, '6');
    for (auto [digit, count] : cardDigits) EXPECT_NEAR(count / (seeds * 6.0), 0.1, 0.03) << digit;
}

TEST(GameStatusRecord, MedicineOrderIsAPermutationAndVaries) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("m" + std::to_string(i));
    std::set<std::string> orders;
    std::map<std::string, int> firsts;
    for (int seed = 1; seed <= 200; ++seed) {
        TestPlatform tp(std::vector<engine::ClipDefinition>{}, static_cast<std::uint64_t>(seed));
        GameStatus::reset();
        GameStatus::getInstance().initMedicine(names);
        auto order = GameStatus::getInstance().get("medicineArray")->list();
        std::set<std::string> seen;
        for (auto& v : order) seen.insert(v.text());
        ASSERT_EQ(seen.size(), 20u);
        orders.insert(GameStatus::getInstance().get("medicineArray")->text());
        ++firsts[order.front().text()];
        GameStatus::reset();
    }
    // Twenty names have about 2.4e18 orders, so even one repeat in 200 would point to a poor
    // shuffle.
    EXPECT_EQ(orders.size(), 200u);
    EXPECT_GE(firsts.size(), 15u) << "every name can come first";
}

TEST(GameStatusFields, EveryFieldHasItsTypeFromTheOneTable) {
    const std::pair<const char*, std::optional<FieldType>> cases[] = {
        {"isDogShown", FieldType::Flag},
        {"section", FieldType::Number},
        {"pswdOnCard", FieldType::Text},
        {"rgbColorAlphas", FieldType::NumberList},
        {"medicineArray", FieldType::TextList},
        {"rgbColor", FieldType::Number},
        {"currentSceneId", FieldType::Text},
        {"currentSceneRoomId", FieldType::Text},
        {"isGameStated", FieldType::Flag},
        {"language", FieldType::Text},
        {"isFoo", std::nullopt},
        {"", std::nullopt},
    };
    // Asked before any platform or record exists: the type belongs to the name, not to a current
    // value.
    for (auto [name, type] : cases) EXPECT_EQ(GameStatus::fieldType(name), type) << name;
    EXPECT_TRUE(GameStatus::isTransient("language"));
    EXPECT_FALSE(GameStatus::isTransient("section"));

    TestPlatform tp;
    GameStatus::reset();
    // Fills medicineArray, so that the loop below checks its type as well.
    GameStatus::getInstance().initMedicine({"a", "b"});
    for (const auto& [name, value] : GameStatus::getInstance().progress()) {
        std::optional<FieldType> type = GameStatus::fieldType(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(value.fits(*type)) << name << " starts as " << describe(*type);
    }
    GameStatus::reset();
}

TEST(GameStatusFieldsDeathTest, WrongNamesAndTypesInCodeStopAtOnceSayingHowToFixThem) {
    // In this style each EXPECT_DEATH starts the test program afresh and runs the test up to that
    // statement, instead of only forking. The deaths happen in the child, so the record here stays
    // usable for the last check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestPlatform tp;
    GameStatus::reset();
    GameStatus& gs = GameStatus::getInstance();
    EXPECT_DEATH(gs.set("isFoo", true),
                 "GameStatus: no field 'isFoo'; add it to the field table in GameStatus.cpp");
    EXPECT_DEATH(gs.flag("isFoo"), "no field 'isFoo'");
    // Text is not converted on the way in, even when it reads as a number.
    EXPECT_DEATH(gs.set("section", "3"), "field 'section' is a number; it cannot be set to \"3\"");
    EXPECT_DEATH(gs.set("rgbColorAlphas", GameValue::List{"red"}),
                 "'rgbColorAlphas' is a list of numbers");
    EXPECT_DEATH(gs.flag("section"), "'section' is a number, not a flag");
    EXPECT_DEATH(gs.text("section"), "'section' is a number, not a text");
    EXPECT_DEATH(gs.set("language", "en"), "'language' is not saved; use the member");
    // Only names missing from the field table may be kept this way.
    EXPECT_DEATH(gs.keepUnknown("section", 3), "'section' is a known field");
    gs.set("section", 3);
    EXPECT_EQ(gs.number("section"), 3) << "the right type passes";
    GameStatus::reset();
}
