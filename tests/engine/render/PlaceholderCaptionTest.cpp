/*
 * Checks that a placeholder's caption either lies wholly inside its shape's rectangle or is not
 * drawn. PlaceholderArt draws each table row into a CaptionPainter, which ignores everything but
 * text and keeps the box the text fills.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/PlaceholderArt.h"
#include "engine/text/TextLayout.h"
#include "support/TestPlatform.h"

using namespace engine;

namespace {

// Keeps where the caption's text lands.
class CaptionPainter : public Painter {
public:
    void fillRect(const Rect&, Color) override {}
    void strokeRect(const Rect&, Color, float) override {}
    void fillPolygon(const Point*, int, Color) override {}
    void drawText(const TextLayout& layout, const Transform& t, const void*,
                  std::uint64_t) override {
        // Takes only the offset from the transform, so the box is right as long as the text is
        // drawn unscaled.
        text = Rect{t.tx, t.ty, layout.width, layout.height};
        lines = layout.lines.size();
    }
    void drawImage(const std::string&, const Rect&, float, std::optional<Color>) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

    // Stays empty until text is drawn, which is how a caption that was left out is told apart.
    std::optional<Rect> text;
    std::size_t lines = 0;
};

}  // namespace

TEST(PlaceholderCaption, ShrinksToFitItsShapeOrIsLeftOut) {
    testing_support::TestPlatform platform;
    struct Case {
        const char* caption;
        const char* shape;
        Rect rect;
        float size;
        bool drawn;
    };
    // The size is what the art asks for; the caption may be drawn smaller to fit.
    const Case cases[] = {
        {"door1Btn", "rect", {0, 0, 90, 160}, 12, true},
        {"House02", "rect", {0, 0, 600, 400}, 28, true},
        {"thisIsAVeryLongHotspotName", "rect", {0, 0, 60, 30}, 12, false},  // no size fits
        {"btn01", "arrow-up", {0, 0, 64, 48}, 11, true},                    // shrinks
        {"a caption of many words", "ellipse", {0, 0, 110, 70}, 14, true},  // wraps at blanks
        {"选择语言 · Choose a language", "rect", {0, 0, 120, 80}, 24, true},
        {"x", "rect", {0, 0, 4, 4}, 12, false},  // a marker too small for any text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ArtDefinition art;
        art.rect = c.rect;
        art.shape = c.shape;
        art.caption = c.caption;
        art.captionSize = c.size;
        // A new painter for each row, or the box from an earlier caption would pass for this
        // one's.
        CaptionPainter painter;
        PlaceholderArt placeholder;
        placeholder.draw(painter, Transform{}, art, art.caption, art.fill, nullptr);
        ASSERT_EQ(painter.text.has_value(), c.drawn);
        // With no text there is no box to measure, and the optional must not be read.
        if (!c.drawn) continue;
        const Rect& t = *painter.text;
        EXPECT_GE(t.x, c.rect.x);
        EXPECT_GE(t.y, c.rect.y);
        EXPECT_LE(t.x + t.w, c.rect.x + c.rect.w);
        EXPECT_LE(t.y + t.h, c.rect.y + c.rect.h);
    }
}
