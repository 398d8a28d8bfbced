/*
 * Checks how styled text is cut into lines, measured and aligned. The tests pass runs to a
 * TextLayouter, mostly through a fixture helper that uses one style, then reduce the lines to
 * strings and compare them with the expected pieces. Wrap widths mostly come from measuring a
 * sample string with the same fonts, so a width stands for the text that just fits. Where the
 * exact breaks depend on the font, the lines are joined again to show that nothing was lost or
 * moved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/FontSet.h"
#include "engine/text/TextLayouter.h"

namespace engine {
namespace {

// Lays out with the real font of the run, so widths are the font's: the tests check relations
// between measured widths, never pixel values.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts = new FontSet(); }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }

    // Passes the whole text as one run in the fixture's style. A wrap of 0 turns wrapping off, so
    // that only line feeds start new lines.
    TextLayout lay(const std::string& text, float wrap, TextAlign align = TextAlign::Left) const {
        return TextLayouter(*fonts).layout({{text, style}}, {wrap, align});
    }
    // Uses the same style as lay, which is what makes these widths comparable with the laid out
    // lines.
    float measure(const std::string& text) const { return fonts->width(text, style); }

    static std::string lineText(const TextLine& line) {
        std::string s;
        for (const TextRun& run : line.runs) s += run.text;
        return s;
    }
    static std::vector<std::string> lineTexts(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const TextLine& line : layout.lines) out.push_back(lineText(line));
        return out;
    }
    // Extraction skips any number of spaces, so two texts give equal lists when they have the same
    // words in the same order, however they are spaced.
    static std::vector<std::string> words(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }
    // The first UTF-8 character of a line.
    static std::string firstChar(const std::string& s) {
        // The first byte is taken whatever it is, then the continuation bytes (10xxxxxx) after it:
        // "中文" gives n = 3, all of "中". An empty string gives an empty result.
        std::size_t n = 1;
        while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
        return s.substr(0, n);
    }
    static std::string lastChar(const std::string& s) {
        // Steps back over continuation bytes until n stands just after a byte that starts a
        // character. For "a中" n goes 4, 3, 2, and the result begins at byte 1. The string must not
        // be empty, since n - 1 would wrap round and substr would throw.
        std::size_t n = s.size();
        while (n > 0 && (static_cast<unsigned char>(s[n - 1]) & 0xC0) == 0x80) --n;
        return s.substr(n - 1);
    }

    static FontSet* fonts;
    TextStyle style{16, Color{255, 255, 255, 255}, false};
};

FontSet* TextLayoutTest::fonts = nullptr;

const std::string kSentence =
    "The quick brown fox jumps over the lazy dog while the keeper of the lighthouse sleeps";

TEST_F(TextLayoutTest, EnglishWrapsGreedilyBetweenWordsAndNeverInsideOne) {
    ASSERT_TRUE(fonts->hasFont());
    // The smallest wrap tried below. It has to hold the widest word of the sentence, because a
    // word that does not fit on a line is broken between characters.
    const float widest = measure("lighthouse");
    for (float wrap : {widest, widest * 1.5f, widest * 2.3f, widest * 4.f, widest * 7.f}) {
        std::vector<std::string> lines = lineTexts(lay(kSentence, wrap));
        ASSERT_GT(lines.size(), 1u) << wrap;
        std::vector<std::string> rejoined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(measure(lines[i]), wrap) << lines[i];
            ASSERT_FALSE(lines[i].empty());
            EXPECT_NE(lines[i].front(), ' ') << "a wrapped line starts with its word";
            EXPECT_NE(lines[i].back(), ' ') << "spaces where a line wraps are dropped";
            for (const std::string& w : words(lines[i])) rejoined.push_back(w);
            // Greedy: the next line's first word would not have fitted here.
            if (i + 1 < lines.size()) {
                EXPECT_GT(measure(lines[i] + " " + words(lines[i + 1]).front()), wrap) << lines[i];
            }
        }
        // Compared word by word, because the spaces at the wraps are gone and the joined lines
        // would no longer equal the sentence.
        EXPECT_EQ(rejoined, words(kSentence)) << "every word whole and in order at " << wrap;
    }
}

TEST_F(TextLayoutTest, WithoutWrapWidthEachParagraphIsOneLine) {
    TextLayout layout = lay(kSentence, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(lineText(layout.lines[0]), kSentence);
    EXPECT_FLOAT_EQ(layout.width, measure(kSentence));
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineIsBrokenBetweenCharacters) {
    const std::string word = "Supercalifragilisticexpialidocious";
    // Room for the first eight letters only, so the word cannot fit on any line and has to be cut.
    const float wrap = measure("Supercal");
    std::vector<std::string> lines = lineTexts(lay("a " + word + " b", wrap));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "a") << "the long word starts its own line";
    std::string rejoined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(measure(lines[i]), wrap) << lines[i];
        rejoined += lines[i];
    }
    // No space is expected before the "b", which holds only when a line wraps there and drops it.
    // Keep this in mind when changing the word or the width.
    EXPECT_EQ(rejoined, word + "b") << "pieces of the word in order, then the last word";
    EXPECT_EQ(lines.back().back(), 'b');
}

TEST_F(TextLayoutTest, ANarrowerLineThanOneCharacterStillProgresses) {
    // A width of 1 is too narrow for any of these characters, yet each line has to take one, or
    // the layout would never get past the first. The three bytes of "中" stay together.
    std::vector<std::string> lines = lineTexts(lay("ab中", 1));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "中"}));
}

const std::string kChinese = "中文文本在任意两个字之间都可以换行这是简体字";

TEST_F(TextLayoutTest, ChineseBreaksBetweenAnyTwoCharacters) {
    const float glyph = measure("中");
    for (int perLine : {3, 5, 8}) {
        // The extra half glyph keeps rounding from pushing out the last character but is too
        // little for one more: with three per line the width is 3.5 glyphs.
        const float wrap = glyph * perLine + glyph / 2;
        std::vector<std::string> lines = lineTexts(lay(kChinese, wrap));
        std::string rejoined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(measure(lines[i]), wrap);
            if (i + 1 < lines.size()) {
                // Each of these characters takes three bytes in UTF-8, so a full line of five has
                // 15. The last line may be shorter and is not checked.
                EXPECT_EQ(lines[i].size(), 3u * perLine) << "line is full";
            }
            rejoined += lines[i];
        }
        EXPECT_EQ(rejoined, kChinese);
    }
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALineAndOpeningNeverEndsOne) {
    const std::string text =
        "他说：“你好，世界。”我们走吧！好吗？（当然）《书名》、「引用」；最后,English!";
    const std::string closing[] = {"，", "。", "！", "？", "、", "；", "：", "”", "’",
                                   "）", "》", "」", ",",  ".",  "!",  "?",  ";", ":"};
    const std::string opening[] = {"“", "（", "《", "「"};
    const float glyph = measure("中");
    int wrapped = 0;
    // Half steps from 1.5 to 12 glyphs give 22 widths, so the breaks fall at many different places
    // in the text. The step is exact in binary, so 12 itself is reached.
    for (float perLine = 1.5f; perLine <= 12; perLine += 0.5f) {
        std::vector<std::string> lines = lineTexts(lay(text, glyph * perLine));
        std::string rejoined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            rejoined += lines[i];
            for (const std::string& c : closing) {
                // The first line starts where the text does and not at a break, so it is exempt;
                // the last line is exempt from the opening check below for the like reason.
                if (i > 0) {
                    EXPECT_NE(firstChar(lines[i]), c) << perLine << ": " << lines[i];
                }
            }
            for (const std::string& o : opening) {
                if (i + 1 < lines.size()) {
                    EXPECT_NE(lastChar(lines[i]), o) << lines[i];
                }
            }
        }
        EXPECT_EQ(rejoined, text) << "nothing lost at " << perLine;
        // Counts breaks and not lines, so a layout of three lines adds 2. Without enough breaks
        // the loops above would pass with little to check.
        wrapped += static_cast<int>(lines.size()) - 1;
    }
    EXPECT_GT(wrapped, 100) << "the widths really made the text wrap";
}

TEST_F(TextLayoutTest, PunctuationIsPulledDownWithTheCharacterBeforeIt) {
    // Two characters fit; a plain character break would start the second line with the comma.
    std::vector<std::string> lines = lineTexts(lay("你好，世界。", measure("中中")));
    // "你好" fits, but the comma may not start a line, so "好" goes down with it and leaves "你"
    // alone. The same happens to "界" and the full stop.
    EXPECT_EQ(lines, (std::vector<std::string>{"你", "好，", "世", "界。"}));
}

TEST_F(TextLayoutTest, LatinWordsInChineseTextStayWhole) {
    const std::string text = "我喜欢Python编程";
    // The width runs out inside "Python", so the break has to go back to before its first letter.
    std::vector<std::string> lines = lineTexts(lay(text, measure("我喜欢Pyt")));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "我喜欢");
    EXPECT_EQ(lines[1].substr(0, 6), "Python");
    // A line may also break right after the Latin word, before the next ideograph.
    EXPECT_EQ(lineTexts(lay("Python编程", measure("Python编"))),
              (std::vector<std::string>{"Python编", "程"}));
    // Slightly too narrow for "编", so the break falls right after the word. The earlier space is
    // not where the line wraps and is therefore kept.
    EXPECT_EQ(lineTexts(lay("ab Python编程", measure("ab Python编") - 1)),
              (std::vector<std::string>{"ab Python", "编程"}));
}

TEST_F(TextLayoutTest, HardBreaksMakeLinesAndATrailingBreakAddsNone) {
    // Four line feeds end four lines, one of them empty; nothing follows the last one, so it
    // starts no fifth line.
    TextLayout layout = lay("one\ntwo\n\nfour\n", 0);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"one", "two", "", "four"}));
    // Adds up the heights to check that each line begins exactly where the one before it ends,
    // with no gap.
    float y = 0;
    for (const TextLine& line : layout.lines) {
        EXPECT_FLOAT_EQ(line.y, y);
        EXPECT_FLOAT_EQ(line.height, fonts->lineHeight(style)) << "an empty line is a full line";
        EXPECT_FLOAT_EQ(line.ascent, fonts->ascent(style));
        y += line.height;
    }
    EXPECT_FLOAT_EQ(layout.height, y);
    EXPECT_FLOAT_EQ(layout.width, measure("four"));
    // No text gives no lines at all, whereas a lone line feed gives one empty line.
    EXPECT_EQ(lay("", 0).lines.size(), 0u);
    EXPECT_EQ(lineTexts(lay("\n", 0)), (std::vector<std::string>{""}));
}

TEST_F(TextLayoutTest, HardBreaksAndWrappingCombine) {
    // Exactly two words fit, so "gamma" wraps; the line feed then ends its line, and "delta"
    // starts a new one whatever room is left.
    const float wrap = measure("alpha beta");
    EXPECT_EQ(lineTexts(lay("alpha beta gamma\ndelta", wrap)),
              (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
}

TEST_F(TextLayoutTest, LinesAlignAgainstTheWidestLine) {
    const std::string text = "a somewhat longer line\nshort\nmiddle one";
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextLayout layout = lay(text, 0, align);
        // There is no wrap width here, so the widest line takes the place of the box: it gets no
        // offset, and the shorter lines are moved within its width.
        EXPECT_FLOAT_EQ(layout.width, measure("a somewhat longer line"));
        for (const TextLine& line : layout.lines) {
            const float x = line.runs.front().x;
            const float slack = layout.width - line.width;
            EXPECT_FLOAT_EQ(x, align == TextAlign::Left     ? 0
                               : align == TextAlign::Center ? slack / 2
                                                            : slack);
        }
    }
    // The free room is 100 - 40 = 60; centring takes half of it and right alignment all of it.
    EXPECT_FLOAT_EQ(TextLayouter::alignOffset(TextAlign::Center, 100, 40), 30);
    EXPECT_FLOAT_EQ(TextLayouter::alignOffset(TextAlign::Right, 100, 40), 60);
}

TEST_F(TextLayoutTest, StyledRunsSitSideBySideAndTheTallestSetsTheLine) {
    TextStyle big = style;
    big.size = 32;
    big.bold = true;
    TextLayout layout =
        TextLayouter(*fonts).layout({{"small ", style}, {"BIG", big}, {" small", style}}, {});
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    ASSERT_EQ(line.runs.size(), 3u);
    EXPECT_FLOAT_EQ(line.runs[1].width, fonts->width("BIG", big));
    EXPECT_GT(line.runs[1].width, measure("BIG"));
    for (std::size_t i = 1; i < line.runs.size(); ++i) {
        // Each run begins where the one before it ends, so a change of style adds no gap and no
        // overlap.
        EXPECT_FLOAT_EQ(line.runs[i].x, line.runs[i - 1].x + line.runs[i - 1].width);
    }
    EXPECT_FLOAT_EQ(line.width, line.runs.back().x + line.runs.back().width);
    // Only the middle run is big, yet it sets the height and the ascent of the whole line.
    EXPECT_FLOAT_EQ(line.height, fonts->lineHeight(big));
    EXPECT_FLOAT_EQ(line.ascent, fonts->ascent(big));
}

TEST_F(TextLayoutTest, AWordSplitAcrossStylesIsStillOneWord) {
    TextStyle red = style;
    red.color = Color{255, 0, 0, 255};
    // Room for "Hello wor" but not for "Hello world", so "world" has to move down whole. The
    // change of style after "Hel" must not count as a place to break.
    const float wrap = measure("Hello wor");
    TextLayout layout =
        TextLayouter(*fonts).layout({{"Hel", red}, {"lo world", style}}, {wrap, TextAlign::Left});
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Hello", "world"}));
    ASSERT_EQ(layout.lines[0].runs.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[0].style, red);
}

TEST_F(TextLayoutTest, MalformedUtf8IsLaidOutWithoutLoss) {
    // Holds a three-byte character cut off after two bytes, a byte that never occurs in UTF-8, a
    // stray continuation byte, and a lead byte with nothing after it.
    const std::string bad = "ok\xE4\xB8 \xFF\x80tail\xF0";
    EXPECT_EQ(lineTexts(lay(bad, 0)), std::vector<std::string>{bad});
    // Wrapping drops the spaces where it breaks, so they are taken out of both sides; every other
    // byte has to come back in order.
    auto withoutSpaces = [](std::string s) {
        std::erase(s, ' ');
        return s;
    };
    std::string rejoined;
    for (const std::string& l : lineTexts(lay(bad, measure("o")))) rejoined += l;
    EXPECT_EQ(withoutSpaces(rejoined), withoutSpaces(bad));
}

}  // namespace
}  // namespace engine
