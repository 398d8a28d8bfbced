/*
 * Covers the search for an installed font and the fonts opened from it. FontLocator answers with a
 * Result holding either a FontFace, which is a path and an index, or an error message. FontSet
 * hands out SDL_ttf fonts by pixel size and weight and measures text with them. The locator tests
 * and the default-constructed FontSet need a font with Chinese and Latin glyphs on the machine.
 * The last two tests pass in an error or an unusable face and expect estimated sizes instead.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/FontLocator.h"
#include "engine/text/FontSet.h"

namespace engine {
namespace {

TEST(FontLocator, FindsAFaceThatReallyHasChineseAndLatinGlyphs) {
    FontLocator locator;
    Result<FontFace> face = locator.chineseFace();
    ASSERT_TRUE(face.ok()) << face.error().message;
    // Check with FreeType's own character map, not fontconfig's account of it.
    ASSERT_EQ(TTF_Init(), 0);
    // The index matters as much as the path: a collection file holds several faces, and the path
    // alone doesn't say which one was chosen.
    TTF_Font* font = TTF_OpenFontIndex(face.value().path.c_str(), 16, face.value().index);
    ASSERT_NE(font, nullptr) << face.value().path << " face " << face.value().index;
    for (char32_t c : std::u32string_view(U"中这简体，。AZaz09")) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << static_cast<int>(c);
    }
    // Close before TTF_Quit, which shuts down the FreeType library the font belongs to.
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(FontLocator, SaysWhatIsMissingWhenNoFontCoversTheText) {
    FontLocator locator;
    // U+10FFFF is a noncharacter: no font maps it.
    Result<FontFace> face = locator.faceFor("zh-cn", U"中\U0010FFFF");
    // One uncovered character is enough to fail the whole lookup, even though 中 itself may be
    // covered.
    ASSERT_FALSE(face.ok());
    EXPECT_NE(face.error().message.find("zh-cn"), std::string::npos) << face.error().message;
    EXPECT_NE(face.error().message.find("install"), std::string::npos) << face.error().message;
}

TEST(FontLocator, LocatorsComeAndGoInAnyOrder) {
    // fontconfig is released only with the last locator; a lookup in between must still work.
    auto first = std::make_unique<FontLocator>();
    {
        FontLocator second;
        EXPECT_TRUE(second.chineseFace().ok());
    }
    EXPECT_TRUE(first->chineseFace().ok());
    // Ends the last living locator, so the temporary on the next line has to begin from nothing.
    first.reset();
    EXPECT_TRUE(FontLocator().chineseFace().ok()) << "fontconfig starts again after release";
}

class FontSetTest : public ::testing::Test {
protected:
    // Tests copy this style and change one field, so a measured difference comes from that field
    // alone.
    TextStyle style{16, Color{}, false};
};

TEST_F(FontSetTest, MeasuresWithTheFontAtTheStyleSize) {
    FontSet fonts;
    ASSERT_TRUE(fonts.hasFont());
    EXPECT_GT(fonts.width("ab", style), fonts.width("a", style));
    EXPECT_EQ(fonts.width("", style), 0);
    TextStyle bold = style;
    bold.bold = true;
    EXPECT_GT(fonts.width("Bold words", bold), fonts.width("Bold words", style));
    TextStyle doubled = style;
    doubled.size = 32;
    // Hinting and whole-pixel advances keep the ratio from being exactly 2, hence the tolerance.
    const float ratio = fonts.width("Hello 世界", doubled) / fonts.width("Hello 世界", style);
    EXPECT_NEAR(ratio, 2.0f, 0.15f);
    EXPECT_GE(fonts.lineHeight(style), 16);
    EXPECT_LT(fonts.ascent(style), fonts.lineHeight(style));
    EXPECT_GT(fonts.lineHeight(doubled), fonts.lineHeight(style));
}

TEST_F(FontSetTest, OpensEachSizeAndWeightOnceAndKeepsIt) {
    FontSet fonts;
    TTF_Font* regular = fonts.font(style);
    ASSERT_NE(regular, nullptr);
    // Equal pointers prove reuse: opening the face again while the first font is open would give
    // another TTF_Font.
    EXPECT_EQ(fonts.font(style), regular);
    EXPECT_EQ(fonts.fontAtPixels(16, false), regular) << "stage size 16 is 16 pixels";
    TextStyle nearby = style;
    nearby.size = 16.3f;
    EXPECT_EQ(fonts.font(nearby), regular) << "sizes round to whole pixels";
    TTF_Font* bold = fonts.fontAtPixels(16, true);
    EXPECT_NE(bold, regular);
    // The style is a bit mask set on the font object, so bold needs its own TTF_Font; setting it
    // on the shared one would embolden regular text too.
    EXPECT_EQ(TTF_GetFontStyle(bold) & TTF_STYLE_BOLD, TTF_STYLE_BOLD);
    TTF_Font* hiDpi = fonts.fontAtPixels(32, false);
    EXPECT_NE(hiDpi, regular);
    EXPECT_GT(TTF_FontHeight(hiDpi), TTF_FontHeight(regular));
}

// Halves round up and the result stays within 1 to 512. NaN and infinity need handling before the
// conversion, because casting a float that doesn't fit an int is undefined.
TEST(FontSet, PixelSizesRoundSensibly) {
    struct Case {
        float size;
        int pixels;
    };
    const Case cases[] = {{14, 14},
                          {13.4f, 13},
                          {13.5f, 14},
                          {0.2f, 1},
                          {0, 1},
                          {-5, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 1},
                          {1e9f, 512},
                          {std::numeric_limits<float>::infinity(), 512}};
    for (const Case& c : cases) EXPECT_EQ(FontSet::pixelSize(c.size), c.pixels) << c.size;
}

TEST(FontSet, WithoutAFontItSaysSoOnceAndEstimates) {
    TextStyle style{20, Color{}, false};
    ::testing::internal::CaptureStderr();
    FontSet fonts(Error{"no installed font covers Chinese"});
    float latin = fonts.width("ab", style);
    float chinese = fonts.width("中文", style);
    float height = fonts.lineHeight(style);
    // The capture spans construction and three measurements, so an exact match shows that
    // measuring adds no further report.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no installed font covers Chinese\n");
    EXPECT_FALSE(fonts.hasFont());
    EXPECT_EQ(fonts.font(style), nullptr);
    EXPECT_GT(latin, 0);
    EXPECT_GT(chinese, latin) << "square ideographs are wider than two letters";
    EXPECT_GE(height, 20);
    EXPECT_GT(fonts.ascent(style), 0);
}

TEST(FontSet, ABrokenFontFileIsReportedAtStartAndEstimated) {
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::filesystem::path noFont =
        std::filesystem::temp_directory_path() / ("not-a-font-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // FontSet opens it.
    std::ofstream(noFont) << "these bytes are no font at all";
    for (const std::string& path : {std::string("/nonexistent/font.ttc"), noFont.string()}) {
        TextStyle style{20, Color{}, false};
        ::testing::internal::CaptureStderr();
        FontSet fonts(FontFace{path, 2});
        EXPECT_FALSE(fonts.hasFont()) << "known at once, not at the first text";
        EXPECT_GT(fonts.width("ab", style), 0);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path), std::string::npos) << err;
        // The first newline must be the last character. An empty string would also pass, as npos
        // equals size() - 1 wrapped around, but the path check above rejects it.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
    std::filesystem::remove(noFont);
}

}  // namespace
}  // namespace engine
