/*
 * Checks the conversion between a small HTML dialect and styled text. HtmlText::parse turns markup
 * and a base style into spans, plainText gives the bare text, and fromSpans and escape go the
 * other way. One table of documents drives both plainText and parse, so the two must agree on
 * every row. The style tests compare spans with styles derived from a common base, and the last
 * tests cover round trips and truncated input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/HtmlText.h"

namespace engine {
namespace {

// Malformed markup has an expected text rather than an error. A numeric reference to no valid
// character becomes U+FFFD, while an unknown entity or a tag that never closes stays as written. A
// quoted > doesn't end a tag, but if the quote never closes, the first > does.
struct PlainCase {
    const char* what;
    std::string html;
    std::string plain;
};

// Each row is the markup of a text document and the text a player reads from it.
const std::vector<PlainCase> kPlainCases = {
    {"plain text", "Hello, 世界", "Hello, 世界"},
    {"empty", "", ""},
    {"named entities", "a &amp; b &lt;c&gt; &quot;q&quot; &apos;s&apos;", "a & b <c> \"q\" 's'"},
    {"nbsp is a no-break space", "a&nbsp;b", "a\u00A0b"},
    {"decimal and hex references", "&#20013;&#x6587;&#X4E2D;", "中文中"},
    {"astral reference", "&#x1F600;", "\U0001F600"},
    {"references to no character", "&#0;&#x110000;&#xD800;&#99999999999;",
     "\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"unknown entity stays", "&copy; AT&T", "&copy; AT&T"},
    {"unterminated entities stay", "&amp &#12a; &#; &#x; &", "&amp &#12a; &#; &#x; &"},
    {"breaks", "a<br>b<br/>c<BR />d", "a\nb\nc\nd"},
    {"paragraphs end with a break", "<p>one</p><p>two</p>", "one\ntwo\n"},
    {"a paragraph after text starts a line", "x<p>y</p>z", "x\ny\nz"},
    {"line feeds", "a\nb\r\nc\rd", "a\nb\nc\nd"},
    {"unknown tags keep content", "<i>it</i><u>u</u><span class='x'>s</span>", "itus"},
    {"styling tags vanish", "<b>bold &amp; <font color=\"#00ff00\">green</font></b>",
     "bold & green"},
    {"comments vanish", "a<!-- hidden <b> -->b", "ab"},
    {"doctype vanishes", "<!DOCTYPE html>x", "x"},
    {"less-than before a space", "a < b > c", "a < b > c"},
    {"tag never closed", "x<y", "x<y"},
    {"lone less-than", "<", "<"},
    {"comment never closed", "a<!-- never closed", "a<!-- never closed"},
    {"stray close tag", "</b>stray</font>", "stray"},
    {"unclosed element", "<font color='#ff0000'>unclosed", "unclosed"},
    {"quote never closed", "<font color=\"#f00>x</font>", "x"},
    {"quoted greater-than inside a tag", "<font face=\"a>b\">x</font>", "x"},
};

// Breaks around paragraphs depend on what precedes them. In "x<p>y</p>z" the opening tag adds a
// break because x has begun a line; in "<p>one</p><p>two</p>" the second opening tag adds none,
// since the first closing tag already ended the line.
TEST(HtmlText, PlainTextOfDocuments) {
    for (const PlainCase& c : kPlainCases) {
        EXPECT_EQ(HtmlText::plainText(c.html), c.plain) << c.what << ": " << c.html;
    }
}

TEST(HtmlText, PlainTextIsTheConcatenationOfSpans) {
    for (const PlainCase& c : kPlainCases) {
        std::string joined;
        for (const TextSpan& s : HtmlText::parse(c.html, TextStyle{})) {
            // A document without text must give no spans at all, not one empty span.
            EXPECT_FALSE(s.text.empty()) << c.what;
            joined += s.text;
        }
        EXPECT_EQ(joined, c.plain) << c.what;
    }
}

// Alpha is 255 to match the fixture's base, since parsed colours take their opacity from there.
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

// Works on a by-value copy, so the fixture's base stays unchanged between expectations.
TextStyle styled(TextStyle base, Color color, float size, bool bold) {
    base.color = color;
    base.size = size;
    base.bold = bold;
    return base;
}

class HtmlStyles : public ::testing::Test {
protected:
    // Grey differs from the three test colours, so falling back to the base can be told from
    // keeping an element's colour.
    TextStyle base{14, Color{200, 200, 200, 255}, false};
};

// The inner closing tag must bring back red, not the base; only the outer one returns to grey.
TEST_F(HtmlStyles, NestedFontColoursRestoreTheEnclosingOne) {
    auto spans = HtmlText::parse(
        "<font color=\"#FF0000\">r<font color=\"#00ff00\">g</font>r2</font>d", base);
    std::vector<TextSpan> expected = {{"r", styled(base, kRed, 14, false)},
                                      {"g", styled(base, kGreen, 14, false)},
                                      {"r2", styled(base, kRed, 14, false)},
                                      {"d", base}};
    EXPECT_EQ(spans, expected);
}

// A sign makes a size relative to the enclosing element, not to the base: -4 inside 20 gives 16.
// The last element stands outside, so +4 on the base 14 gives 18.
TEST_F(HtmlStyles, BoldAndAbsoluteAndRelativeSizes) {
    auto spans = HtmlText::parse(
        "<font size=\"20\">big<b>bold</b><font size=\"-4\">less</font></font><font size='+4'>"
        "more</font>",
        base);
    std::vector<TextSpan> expected = {{"big", styled(base, base.color, 20, false)},
                                      {"bold", styled(base, base.color, 20, true)},
                                      {"less", styled(base, base.color, 16, false)},
                                      {"more", styled(base, base.color, 18, false)}};
    EXPECT_EQ(spans, expected);
}

// The bold element closes while the font element inside it is still open, so y loses bold but
// stays blue. Dropping the innermost element on any closing tag would leave y bold and grey.
TEST_F(HtmlStyles, ClosingAnOuterElementEndsOnlyThatElement) {
    auto spans = HtmlText::parse("<b><font color=\"#0000FF\">x</b>y</font>z", base);
    std::vector<TextSpan> expected = {
        {"x", styled(base, kBlue, 14, true)}, {"y", styled(base, kBlue, 14, false)}, {"z", base}};
    EXPECT_EQ(spans, expected);
}

// Three digits are doubled, so #F00 is FF0000, and letter case doesn't matter. Colour names, a
// missing #, a non-hex digit or seven digits leave the enclosing colour, and the text still
// appears.
TEST_F(HtmlStyles, ColourFormsAndBadValues) {
    struct Case {
        const char* attribute;
        Color expected;
    };
    const Color keep = base.color;
    const Case cases[] = {
        {"#F00", kRed},     {"#00fF00", kGreen}, {"#GG0000", keep}, {"red", keep},
        {"#FF00000", keep}, {"", keep},          {"0000FF", keep},
    };
    for (const Case& c : cases) {
        auto spans =
            HtmlText::parse(std::string("<font color=\"") + c.attribute + "\">x</font>", base);
        ASSERT_EQ(spans.size(), 1u) << c.attribute;
        EXPECT_EQ(spans[0].style.color, c.expected) << c.attribute;
    }
}

TEST_F(HtmlStyles, ColoursKeepTheBaseOpacity) {
    base.color.a = 128;
    auto spans = HtmlText::parse("<font color=\"#FF0000\">x</font>", base);
    ASSERT_EQ(spans.size(), 1u);
    // The six hex digits carry no alpha, so 128 comes from the base.
    EXPECT_EQ(spans[0].style.color, (Color{255, 0, 0, 128}));
}

// Results below 1 are raised to 1: -40 on the base 14 would be -26. Trailing letters void the
// whole value, so 12px doesn't count as 12.
TEST_F(HtmlStyles, BadSizesAreIgnoredAndSizesStayPositive) {
    struct Case {
        const char* attribute;
        float expected;
    };
    const Case cases[] = {{"big", 14}, {"12px", 14}, {"", 14}, {"-40", 1}, {"0", 1}, {"9.5", 9.5f}};
    for (const Case& c : cases) {
        auto spans =
            HtmlText::parse(std::string("<font size=\"") + c.attribute + "\">x</font>", base);
        ASSERT_EQ(spans.size(), 1u) << c.attribute;
        EXPECT_EQ(spans[0].style.size, c.expected) << c.attribute;
    }
}

// The empty bold element yields no span, a font tag without attributes changes nothing, and
// paragraphs add breaks but no style, so everything joins into one span.
TEST_F(HtmlStyles, SpansOfOneStyleAreMerged) {
    auto spans = HtmlText::parse("a<b></b>b<font>c</font><p>d</p>", base);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, "abc\nd\n");
}

// Neighbouring spans here differ in style, because parse would merge equal ones and the comparison
// would fail. Both calls need the same base, as unmarked text takes its style from it.
TEST_F(HtmlStyles, SpansWrittenAsMarkupParseBackTheSame) {
    std::vector<TextSpan> spans = {{"plain <tag> & ", base},
                                   {"红色\n", styled(base, kRed, 14, false)},
                                   {"big bold", styled(base, kGreen, 22.5f, true)},
                                   {"\nend", base}};
    EXPECT_EQ(HtmlText::parse(HtmlText::fromSpans(spans, base), base), spans);
}

// A float can need nine significant digits to read back unchanged; with six, 1234567 would come
// back as 1234570.
TEST_F(HtmlStyles, SizesThatNeedEveryDigitParseBackTheSame) {
    // Six significant digits would turn these into other sizes.
    for (float size : {14.1234567f, 1234567.0f, 1.0000001f, 99999.99f}) {
        std::vector<TextSpan> spans = {{"x", styled(base, kRed, size, false)}};
        EXPECT_EQ(HtmlText::parse(HtmlText::fromSpans(spans, base), base), spans) << size;
    }
}

TEST(HtmlText, EscapedTextReadsBackAsItself) {
    // A carriage return, alone or before a line feed, is a character of the text, not a break.
    const std::string text = "<b>&amp;</b> a<b\n&#x41; 中文\r\nx\ry";
    // plainText turns a raw carriage return into a line feed and decodes &#x41; to A, so escape
    // has to protect both the returns and the ampersands.
    EXPECT_EQ(HtmlText::plainText(HtmlText::escape(text)), text);
}

TEST(HtmlText, EveryCutOfADocumentStillParses) {
    // Cut tags, entities and attribute quotes, as a truncated or half-edited file has them. The
    // parser must neither crash nor invent text: markup and entities only ever shrink.
    const std::string doc =
        "<p><font color=\"#12ab34\" size='+2'>a&amp;b&#x4e2d;<b>c</font></b>&nbsp;<!--x-->"
        "<br/>中</p>";
    // Runs from the empty string to the whole document. Cuts count bytes, so some also fall inside
    // the three-byte 中.
    for (std::size_t n = 0; n <= doc.size(); ++n) {
        EXPECT_LE(HtmlText::plainText(doc.substr(0, n)).size(), n) << doc.substr(0, n);
    }
    // The opening paragraph tag adds no break at the start of the text; the two line feeds come
    // from the br and the closing paragraph tag.
    EXPECT_EQ(HtmlText::plainText(doc), "a&b中c\u00A0\n中\n");
}

}  // namespace
}  // namespace engine
