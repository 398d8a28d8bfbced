/*
 * Checks which parts of an asset library have pictures and which still show a placeholder. One
 * test builds a small library by hand and compares the two lists that ArtCoverage makes from it.
 * The other two work on the game's own assets: the suite loads them once into a shared
 * ArtCoverage, one test fails for placeholders whose names are on its lists, and the last reads
 * the svg files under art as text and then renders them through SDL_image.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/ArtCoverage.h"
#include "utils/ClipShorthands.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

ClipDefinition clipOf(const std::string& name, int frames, Rect rect, Color fill) {
    ClipDefinition c;
    c.className = name;
    c.frames.resize(static_cast<std::size_t>(frames));
    c.art.rect = rect;
    c.art.fill = fill;
    return c;
}

ChildDefinition childOf(const std::string& name, ChildKind kind, Color fill,
                        const std::string& image = "") {
    ChildDefinition c;
    c.name = name;
    c.kind = kind;
    c.rect = {0, 0, 40, 40};
    c.art.rect = {0, 0, 40, 40};
    c.art.fill = fill;
    c.art.image = image;
    return c;
}

TEST(ArtCoverage, CountsWhatDrawsAndNamesWhatStillShowsItsPlaceholder) {
    // Alpha decides visibility here: kFill is opaque and counts as a placeholder when no picture
    // covers it, while kNone has alpha 0 and draws nothing.
    constexpr Color kFill{10, 20, 30, 255}, kNone{0, 0, 0, 0};
    AssetLibrary library;
    ClipDefinition room = clipOf("Room", 2, {0, 0, 600, 400}, kFill);
    room.frameImages = {"room.svg", ""};  // one frame still a placeholder
    room.children.push_back(childOf("doorBtn", ChildKind::Button, kFill, "door.svg"));
    // Both lamps share one name, and the expected list below holds Room.lamp once, so spans of one
    // name count as one part.
    room.children.push_back(childOf("lamp", ChildKind::Clip, kFill));
    room.children.push_back(childOf("lamp", ChildKind::Clip, kFill));  // a second span
    // Neither the unseen hitbox nor the text child may appear in either list, although the text
    // has a visible fill.
    room.children.push_back(childOf("hitbox", ChildKind::Clip, kNone));
    room.children.push_back(childOf("note", ChildKind::Text, kFill));
    // A child that names a class is judged through that class, so Link is expected and Room.link
    // is not.
    ChildDefinition byClass = childOf("link", ChildKind::Clip, kFill);
    byClass.className = "Link";
    room.children.push_back(byClass);
    library.add(room);
    ClipDefinition link = clipOf("Link", 1, {0, 0, 100, 20}, kFill);
    link.frameImages = {"link.svg"};
    library.add(link);
    library.add(clipOf("Empty", 1, {0, 0, 10, 10}, kNone));
    // Keyed is unseen on frame 1, yet the caption its key brings on frame 2 makes it a
    // placeholder, unlike Empty.
    ClipDefinition keyed = clipOf("Keyed", 2, {0, 0, 10, 10}, kNone);
    ArtKey key;
    key.frame = 2;
    key.caption = "shows a caption later";
    keyed.artKeys.push_back(key);
    library.add(keyed);

    ArtCoverage coverage = ArtCoverage::of(library);
    EXPECT_EQ(coverage.drawn, (std::vector<std::string>{"Link", "Room.doorBtn"}));
    EXPECT_EQ(coverage.placeholders, (std::vector<std::string>{"Keyed", "Room", "Room.lamp"}));
    // Two drawn plus three placeholders give the 5; parts that draw nothing are left out of the
    // total.
    EXPECT_EQ(coverage.figure(), "art for 2 of 5");
}

fs::path gameAssets() { return fs::path(CORVANE_SOURCE_DIR) / "assets"; }

class GameArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto result = AssetLibrary::load(gameAssets(), ClipShorthands::forGame());
        // A failed assertion leaves this function early with coverage_ still null, which the first
        // test checks before it reads the list.
        ASSERT_TRUE(result.ok()) << result.error().message;
        coverage_ = new ArtCoverage(ArtCoverage::of(result.value()));
    }
    static void TearDownTestSuite() {
        delete coverage_;
        coverage_ = nullptr;
    }
    static ArtCoverage* coverage_;
};

ArtCoverage* GameArt::coverage_ = nullptr;

// The screens of the first minutes of play are drawn: whatever of them is still a placeholder is
// named here. Other areas follow as they are drawn.
TEST_F(GameArt, TheFirstMinutesOfPlayAreDrawn) {
    ASSERT_TRUE(coverage_);
    std::cout << coverage_->figure() << "\n";
    const std::vector<std::string> drawnPrefixes = {
        "AssetLoadScene",      "AssetStartScene",   "AssetIntroductionMovie", "AssetHospital",
        "AssetMap",            "AssetConfirmPanel", "AssetSubtitle",          "AssetTextLink",
        "NavigateButton",      "AssetNurse",        "AssetPolice",            "AssetDoctor",
        "AssetBoxKeyMovie",    "AssetPushWoodMovie", "AssetFeedPatiant",      "AssetDrugDoctor",
        "AssetSwitchRemoter",  "AssetItemButton",   "AssetItemExpand",        "quitbtn",
        "statusBg",            "titleText",         "NewItemActionMovie",     "TextPage",
        "ImagePage",           "combine"};
    // The icons of the items found before the talk with Corvane.
    const std::vector<std::string> drawnItems = {
        "aspirin", "diazepam", "morphine", "chebook", "coat", "lamp", "remoter", "life_stone",
        "wind_stone", "boxkey", "keycard", "gancao", "chenpi", "hangbaiju", "danggui", "renshen",
        "lingzhi", "mabiancao", "bajiao", "bingpian", "niuhuang", "baiguo", "shengjiang",
        "dongchongxiacao", "lurong", "lianzi", "heizhima", "baihe", "dazao", "heshouwu", "honghua"};
    for (const std::string& part : coverage_->placeholders) {
        // Prefixes also take in the children of a class, so AssetMap matches AssetMap.title, while
        // item names must match whole.
        bool mustBeDrawn =
            std::any_of(drawnPrefixes.begin(), drawnPrefixes.end(),
                        [&](const std::string& p) { return part.starts_with(p); }) ||
            std::find(drawnItems.begin(), drawnItems.end(), part) != drawnItems.end();
        EXPECT_FALSE(mustBeDrawn) << part << " still shows its placeholder";
    }
}

// nanosvg draws shapes, paths and gradients but no text, filters or CSS: a drawing that uses
// them, or does not parse, would show a magenta box or a blank where a player looks.
TEST_F(GameArt, EveryDrawingRendersAndUsesOnlyWhatTheRendererDraws) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(gameAssets() / "art")) {
        if (e.path().extension() == ".svg") files.push_back(e.path());
    }
    // With no files the loop below would pass without having checked anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::string text;
        {
            std::FILE* f = std::fopen(file.c_str(), "rb");
            ASSERT_TRUE(f);
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        // This is a plain search of the text, so the bare word filter is caught as an element, an
        // attribute or even inside a comment.
        for (const char* unsupported : {"<text", "<style", "filter", "<use", "<image"}) {
            EXPECT_EQ(text.find(unsupported), std::string::npos) << "uses " << unsupported;
        }
        SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
        ASSERT_TRUE(in);
        SDL_Surface* s = IMG_LoadSizedSVG_RW(in, 64, 64);
        // The SVG loader leaves the stream open, so it is closed here, before an assertion that
        // may leave the test.
        SDL_RWclose(in);
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_GT(s->w, 0);
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace engine
