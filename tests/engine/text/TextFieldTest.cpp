/*
 * Checks a text field from the outside: how its version and layout follow its settings, what it
 * paints, its bounds, its plain and HTML text, and its editing calls. Each test gets a new field
 * built over one FontSet that the whole suite shares, with a listener that counts CHANGE events
 * from the start. Painting goes to a recording painter, whose stored calls are compared with the
 * field's own address, version and text. Expected widths and heights mostly come from the field
 * itself, so the tests hold for whatever font is loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/widgets/TextField.h"
#include "engine/text/FontSet.h"

namespace engine {
namespace {

/// Keeps what drawText was asked to draw; other drawing is not expected from a text field.
class RecordingPainter : public Painter {
public:
    struct TextCall {
        // The layout and transform are copied because drawText only receives references, and the
        // tests read them after later paints and text changes.
        TextLayout layout;
        Transform transform;
        const void* key;
        std::uint64_t version;
    };
    std::vector<TextCall> texts;
    // One count shared by every override except drawText, so a single check for zero covers
    // rectangles, polygons, images and clips.
    int otherCalls = 0;

    void fillRect(const Rect&, Color) override { ++otherCalls; }
    void strokeRect(const Rect&, Color, float) override { ++otherCalls; }
    void fillPolygon(const Point*, int, Color) override { ++otherCalls; }
    void drawText(const TextLayout& layout, const Transform& transform, const void* key,
                  std::uint64_t version) override {
        texts.push_back({layout, transform, key, version});
    }
    void drawImage(const std::string&, const Rect&, float, std::optional<Color>) override {
        ++otherCalls;
    }
    void pushClip(const Rect&) override { ++otherCalls; }
    void popClip() override { ++otherCalls; }
};

class TextFieldTest : public ::testing::Test {
protected:
    // Fields are built on this FontSet, so it has to outlive them; gtest destroys each fixture,
    // and the field it holds, before TearDownTestSuite runs.
    static void SetUpTestSuite() { fonts = new FontSet(); }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override {
        field = std::make_shared<TextField>(*fonts);
        field->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
    }
    // Styled text is split into several runs, so the text of a line is only complete once its runs
    // are joined.
    static std::string lineText(const TextLine& line) {
        std::string s;
        for (const TextRun& run : line.runs) s += run.text;
        return s;
    }

    static FontSet* fonts;
    std::shared_ptr<TextField> field;
    int changes = 0;
};

FontSet* TextFieldTest::fonts = nullptr;

TEST_F(TextFieldTest, VersionMovesWithEveryChangeThatCanAlterTheLayout) {
    field->setText("start");
    struct Step {
        const char* what;
        std::function<void(TextField&)> change;
        bool bumps;
    };
    // The order matters, as each step starts from the state left by the one before. Plain "other"
    // after "<b>other</b>" has to count as a change although the characters are equal, because the
    // bold is lost. A new width bumps the version only once word wrap is on: 50 before it does
    // not, 60 after it does, and a new height alone still does not.
    const Step steps[] = {
        {"same text", [](TextField& f) { f.setText("start"); }, false},
        {"new text", [](TextField& f) { f.setText("other"); }, true},
        {"html text", [](TextField& f) { f.setHtmlText("<b>other</b>"); }, true},
        {"same html", [](TextField& f) { f.setHtmlText("<b>other</b>"); }, false},
        {"plain text equal to the html's", [](TextField& f) { f.setText("other"); }, true},
        {"style",
         [](TextField& f) {
             f.setDefaultStyle({20, Color{1, 2, 3, 255}, false});
         },
         true},
        {"same style",
         [](TextField& f) {
             f.setDefaultStyle({20, Color{1, 2, 3, 255}, false});
         },
         false},
        {"align", [](TextField& f) { f.setAlign(TextAlign::Right); }, true},
        {"size without wrapping", [](TextField& f) { f.setSize(50, 20); }, false},
        {"auto size", [](TextField& f) { f.setAutoSize(true); }, false},
        {"multiline", [](TextField& f) { f.setMultiline(true); }, false},
        {"word wrap", [](TextField& f) { f.setWordWrap(true); }, true},
        {"width while wrapping", [](TextField& f) { f.setSize(60, 20); }, true},
        {"height while wrapping", [](TextField& f) { f.setSize(60, 80); }, false},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = field->version();
        step.change(*field);
        // Only the direction is compared, so one change may raise the version by more than one.
        // The second check catches a version that went backwards, which this one would accept for
        // a step that should not bump.
        EXPECT_EQ(field->version() > before, step.bumps) << step.what;
        EXPECT_GE(field->version(), before) << step.what;
    }
}

TEST_F(TextFieldTest, LayoutFollowsTheLatestTextAndSettings) {
    field->setText("short");
    const float shortWidth = field->textWidth();
    field->setText("a good deal longer");
    EXPECT_GT(field->textWidth(), shortWidth);
    // Taken while the text is still unwrapped, as the unit for the height checks below.
    const float oneLine = field->textHeight();
    // Half the measured width cannot hold the text on one line, so wrapping has to give at least
    // two. The width is read before wrapping is turned on, while it still is that of the whole
    // text.
    field->setSize(field->textWidth() / 2, 100);
    field->setWordWrap(true);
    EXPECT_GT(field->layout().lines.size(), 1u);
    EXPECT_GT(field->textHeight(), oneLine);
    EXPECT_LE(field->textWidth(), field->boxWidth());
    field->setDefaultStyle({40, Color{}, false});
    EXPECT_GT(field->textHeight(), 2 * oneLine) << "bigger text, more and taller lines";
}

TEST_F(TextFieldTest, PaintDrawsTheLayoutKeyedByTheFieldAndItsVersion) {
    RecordingPainter painter;
    field->paint(painter, Transform{});
    EXPECT_TRUE(painter.texts.empty()) << "an empty field draws nothing";
    field->setText("Hello");
    field->paint(painter, Transform{});
    field->setText("Hello again");
    field->paint(painter, Transform{});
    // Three paints leave two calls, since the first found no text. The assertion ends the test
    // here if a call is absent, before the indexing below.
    ASSERT_EQ(painter.texts.size(), 2u);
    EXPECT_EQ(painter.otherCalls, 0);
    // The key stays the same for one field while the version moves with its content, so the pair
    // identifies one state of one field.
    EXPECT_EQ(painter.texts[0].key, field.get());
    EXPECT_EQ(painter.texts[1].key, field.get());
    EXPECT_NE(painter.texts[0].version, painter.texts[1].version);
    EXPECT_EQ(painter.texts[1].version, field->version());
    EXPECT_EQ(lineText(painter.texts[1].layout.lines.at(0)), "Hello again");
}

TEST_F(TextFieldTest, AlignmentPlacesTheTextInTheBox) {
    field->setText("centred");
    field->setSize(300, 40);
    Transform parent;
    parent.tx = 10;
    parent.ty = 5;
    // An offset and a scale together show that the alignment offset is scaled by the parent before
    // it is added. With a slack of 100, right alignment would give tx = 10 + 100 * 2 = 210.
    parent.sx = parent.sy = 2;
    // The room left beside the text in the box of 300; it can be measured once because alignment
    // does not change the width of the text.
    const float slack = 300 - field->textWidth();
    for (auto [align, offset] :
         {std::pair{TextAlign::Left, 0.f}, std::pair{TextAlign::Center, slack / 2},
          std::pair{TextAlign::Right, slack}}) {
        RecordingPainter painter;
        field->setAlign(align);
        field->paint(painter, parent);
        ASSERT_EQ(painter.texts.size(), 1u);
        EXPECT_FLOAT_EQ(painter.texts[0].transform.tx, 10 + offset * 2);
        EXPECT_FLOAT_EQ(painter.texts[0].transform.ty, 5);
        EXPECT_FLOAT_EQ(painter.texts[0].transform.sx, 2);
    }
}

TEST_F(TextFieldTest, BoundsAreTheBoxOrFollowTheText) {
    field->setText("Some words\nand a line");
    field->setSize(300, 200);
    Rect box = field->ownBounds();
    EXPECT_FLOAT_EQ(box.w, 300);
    EXPECT_FLOAT_EQ(box.h, 200);
    field->setAutoSize(true);
    box = field->ownBounds();
    EXPECT_FLOAT_EQ(box.w, field->textWidth());
    EXPECT_FLOAT_EQ(box.h, field->textHeight());
    // Auto size stays on, so both rules now apply at once: the height still follows the text, but
    // the width goes back to the 300 set earlier.
    field->setWordWrap(true);
    box = field->ownBounds();
    EXPECT_FLOAT_EQ(box.w, 300) << "wrapped text keeps the box width";
    EXPECT_FLOAT_EQ(box.h, field->textHeight());
    EXPECT_TRUE(field->hitsOwnContent({1, 1}));
}

TEST_F(TextFieldTest, PlainAndHtmlTextReadBackEitherWay) {
    // Reading the plain text drops the tags, decodes the entity and turns <br> into a line feed,
    // while the markup itself is returned as it was given.
    field->setHtmlText("<font color=\"#FF0000\">红</font> &amp; <b>bold</b><br>next");
    EXPECT_EQ(field->text(), "红 & bold\nnext");
    EXPECT_EQ(field->htmlText(), "<font color=\"#FF0000\">红</font> &amp; <b>bold</b><br>next");
    ASSERT_EQ(field->layout().lines.size(), 2u);
    EXPECT_EQ(field->layout().lines[0].runs[0].style.color, (Color{255, 0, 0, 255}));
    // The other direction: \r\n is stored as one line feed, and < and & are escaped in the markup.
    // The line break stays a line feed there and is not written as <br>.
    field->setText("x<y & z\r\nw");
    EXPECT_EQ(field->text(), "x<y & z\nw");
    EXPECT_EQ(field->htmlText(), "x&lt;y &amp; z\nw");
}

TEST_F(TextFieldTest, DefaultStyleRestylesPlainTextAndHtmlOutsideItsTags) {
    const TextStyle big{30, Color{0, 0, 255, 255}, false};
    field->setText("plain");
    field->setDefaultStyle(big);
    EXPECT_EQ(field->layout().lines[0].runs[0].style, big);
    field->setHtmlText("<font color=\"#FF0000\">red</font>rest");
    // Changed after the markup was set, so the existing runs have to be restyled: "red" takes the
    // new size 12 but keeps the colour of its tag, and "rest" takes both size and colour.
    field->setDefaultStyle({12, Color{0, 255, 0, 255}, false});
    const TextLine& line = field->layout().lines[0];
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[0].style, (TextStyle{12, Color{255, 0, 0, 255}, false}));
    EXPECT_EQ(line.runs[1].style, (TextStyle{12, Color{0, 255, 0, 255}, false}));
}

TEST_F(TextFieldTest, OnlyEditableFieldsTakePointerInputAndEdits) {
    EXPECT_FALSE(field->mouseEnabled());
    // Nothing has made the field editable yet, so both edits have to be refused: they return
    // false, leave the text empty and send no CHANGE.
    EXPECT_FALSE(field->insertText("x"));
    EXPECT_FALSE(field->backspace());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 0);
    field->setEditable(true);
    EXPECT_TRUE(field->mouseEnabled());
    field->setEditable(false);
    EXPECT_FALSE(field->mouseEnabled());
}

TEST_F(TextFieldTest, EditsChangeTheTextAndAnnounceIt) {
    field->setEditable(true);
    const std::uint64_t v0 = field->version();
    EXPECT_TRUE(field->insertText("李"));
    EXPECT_TRUE(field->insertText("雷a"));
    EXPECT_EQ(field->text(), "李雷a");
    EXPECT_EQ(changes, 2);
    EXPECT_GT(field->version(), v0);
    EXPECT_EQ(lineText(field->layout().lines.at(0)), "李雷a");
    // The text is three characters in seven bytes, 3 + 3 + 1, so the two calls remove "a" and then
    // all three bytes of "雷".
    EXPECT_TRUE(field->backspace());
    EXPECT_TRUE(field->backspace());
    EXPECT_EQ(field->text(), "李") << "a whole character goes, never part of one";
    EXPECT_TRUE(field->backspace());
    // The field is empty by now, so the call reports false. Two inserts and three removals make
    // the five events counted below.
    EXPECT_FALSE(field->backspace());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 5) << "no change, no event";
    EXPECT_TRUE(field->layout().lines.empty());
}

TEST_F(TextFieldTest, EditsRespectMaxCharsAndSingleLineFields) {
    field->setEditable(true);
    field->setMaxChars(4);
    EXPECT_TRUE(field->insertText("王小"));
    // Two of the four places are taken, so only two of these three characters fit. An insert that
    // is cut short still returns true and counts as one change.
    EXPECT_TRUE(field->insertText("明明明"));
    EXPECT_EQ(field->text(), "王小明明") << "cut to four characters, not four bytes";
    EXPECT_FALSE(field->insertText("x"));
    EXPECT_EQ(changes, 2);
    // Zero lifts the limit, which lets the text grow to seven characters. The carriage return and
    // the tab are dropped along with the line feed.
    field->setMaxChars(0);
    EXPECT_TRUE(field->insertText("a\nb\r\tc"));
    EXPECT_EQ(field->text(), "王小明明abc") << "a single-line field takes no line feeds";
    field->setMultiline(true);
    EXPECT_TRUE(field->insertText("\nd"));
    EXPECT_EQ(field->text(), "王小明明abc\nd");
    EXPECT_EQ(field->layout().lines.size(), 2u);
    // Both are control characters, so nothing is left to insert and the call reports false, even
    // though the field is multiline and has no limit.
    EXPECT_FALSE(field->insertText("\x01\x7F"));
}

TEST_F(TextFieldTest, EditingHtmlTextKeepsItsStyles) {
    field->setEditable(true);
    field->setHtmlText("name: <font color=\"#FF0000\">红</font>");
    // The new character joins the red run at the end of the text instead of starting a run of its
    // own, so the line still has two runs.
    field->insertText("色");
    EXPECT_EQ(field->text(), "name: 红色");
    // This refers into the field's layout and is read down to the last check, so the field must
    // not be changed in between.
    const TextLine& line = field->layout().lines.at(0);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[1].text, "红色");
    EXPECT_EQ(line.runs[1].style.color, (Color{255, 0, 0, 255}));
    // The markup written after the edit stands for the edited, styled text.
    TextField copy(*fonts);
    copy.setHtmlText(field->htmlText());
    EXPECT_EQ(copy.text(), field->text());
    EXPECT_EQ(copy.layout().lines.at(0).runs.at(1).style, line.runs[1].style);
}

}  // namespace
}  // namespace engine
