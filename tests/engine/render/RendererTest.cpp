/*
 * Draws small object trees and checks the pixels that come out, the painter's caches and the calls
 * the renderer makes. RenderTest supplies a stage and fonts: a test adds objects with add(), takes
 * a picture with shot() and probes it with rgbNear() or countOther(). The picture fixtures add
 * files in a temporary directory, and TextCacheTest keeps one painter over many frames. Tests that
 * need a painter of their own release the painter first, then the SDL renderer, then the surface,
 * which is why those painters live in inner blocks.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/core/Container.h"
#include "engine/core/Shape.h"
#include "engine/core/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlPainter.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayouter.h"
#include "engine/timeline/Clip.h"
#include "support/TestPlatform.h"

using namespace engine;

namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kWhite{255, 255, 255, 255};

// Reads the bytes straight from memory, so the surface must hold four bytes per pixel in the order
// R, G, B, A, and the point must lie inside it, as nothing checks the range. Rows are pitch bytes
// apart, which can be more than four times the width.
Color pixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is left out: a software target keeps 253 at some glyph edges where a window shows 255.
::testing::AssertionResult rgbNear(SDL_Surface* s, int x, int y, Color want, int tolerance = 2) {
    // The tolerance applies to each channel by itself: with the default of 2, a 127 passes where
    // 128 is wanted, whatever the other channels do within their own 2.
    Color got = pixelAt(s, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The casts make the channels print as numbers, since a byte-sized channel would be streamed
    // as a character.
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is rgb(" << int(got.r) << "," << int(got.g) << ","
           << int(got.b) << "), wanted rgb(" << int(want.r) << "," << int(want.g) << ","
           << int(want.b) << ")";
}

// An exact match without alpha, so even a faintly blended edge pixel counts as another colour.
bool sameRgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::shared_ptr<Shape> box(Rect r, Color c) { return std::make_shared<Shape>(r, c); }

// Fields not set here, such as the stroke and the caption's size and colour, keep the defaults of
// ArtDefinition; tests that depend on them set them afterwards.
ArtDefinition art(Rect rect, Color fill, std::string shape = "rect", std::string caption = "") {
    ArtDefinition a;
    a.rect = rect;
    a.fill = fill;
    a.shape = std::move(shape);
    a.caption = std::move(caption);
    return a;
}

// A stage of the game's size on a test platform (for its fonts), drawn through the screenshot
// path as the headless front end draws it.
class RenderTest : public ::testing::Test {
protected:
    // Draws the present tree once and hands the surface to the caller. The scale multiplies the
    // picture's size, so 2 makes the 600 wide stage 1200 pixels wide. A failed render is reported
    // as a test failure and gives null.
    Screenshot::SurfacePtr shot(float scale = 1) {
        auto r = Screenshot::render(stage(), fonts(), scale);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        return r.ok() ? std::move(r).value() : nullptr;
    }
    // Puts the object on the stage itself when no parent is given, and returns it with its own
    // type so that the caller can go on to set alpha, tint or mask.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> object, Container* parent = nullptr) {
        (parent ? *parent : static_cast<Container&>(stage())).addChild(object);
        return object;
    }
    // Pixels inside the rectangle whose colour is not `background`.
    static int countOther(SDL_Surface* s, SDL_Rect r, Color background) {
        // The right and bottom edges are exclusive, and the whole rectangle must lie on the
        // surface.
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) n += !sameRgb(pixelAt(s, x, y), background);
        }
        return n;
    }

    Stage& stage() { return platform.stage(); }
    const FontSet& fonts() { return platform.platform().fonts(); }

    // GoogleTest builds a new fixture for each test, so no test sees the tree of another. The
    // stage and fonts handed out above are references into this object.
    testing_support::TestPlatform platform;
};

}  // namespace

TEST_F(RenderTest, ClearsToBlackAndDrawsChildrenOverParentsInOrder) {
    auto panel = add(std::make_shared<Container>());
    add(box({10, 10, 100, 100}, kRed), panel.get());
    add(box({50, 50, 100, 100}, kGreen), panel.get());
    // This square spans 90..100, inside both the red one (10..110) and the green one (50..150), so
    // the drawing order alone decides what shows at (95, 95).
    add(box({90, 90, 10, 10}, kBlue));
    auto s = shot();
    EXPECT_TRUE(rgbNear(s.get(), 300, 300, kBlack));
    EXPECT_TRUE(rgbNear(s.get(), 20, 20, kRed));
    EXPECT_TRUE(rgbNear(s.get(), 60, 60, kGreen)) << "the later sibling lies on top";
    EXPECT_TRUE(rgbNear(s.get(), 95, 95, kBlue)) << "a later subtree lies over an earlier one";
    EXPECT_TRUE(rgbNear(s.get(), 149, 149, kGreen));
    EXPECT_TRUE(rgbNear(s.get(), 150, 150, kBlack)) << "right and bottom edges are exclusive";
}

TEST_F(RenderTest, MaskClipsTheObjectAndItsChildrenInLocalCoordinates) {
    auto outer = add(std::make_shared<Container>());
    outer->setPosition(100, 100);
    outer->setScale(2);
    outer->setMaskRect(Rect{0, 0, 20, 20});  // stage 100..140
    // With scale 2 and offset 100 this covers stage 0..400 both ways, far past either mask, so
    // every edge probed below is the edge of a mask and not of a box.
    add(box({-50, -50, 200, 200}, kRed), outer.get());
    auto inner = add(std::make_shared<Container>(), outer.get());
    inner->setMaskRect(Rect{10, 10, 30, 30});  // stage 120..180, cut by the outer mask at 140
    add(box({-50, -50, 200, 200}, kGreen), inner.get());
    auto s = shot();
    EXPECT_TRUE(rgbNear(s.get(), 99, 120, kBlack));
    EXPECT_TRUE(rgbNear(s.get(), 105, 105, kRed));
    EXPECT_TRUE(rgbNear(s.get(), 130, 130, kGreen));
    EXPECT_TRUE(rgbNear(s.get(), 139, 139, kGreen));
    EXPECT_TRUE(rgbNear(s.get(), 145, 145, kBlack)) << "a nested mask cannot widen its parent's";
    EXPECT_TRUE(rgbNear(s.get(), 141, 120, kBlack));
}

TEST_F(RenderTest, MaskNarrowerThanAPixelShowsNothing) {
    auto sliver = add(std::make_shared<Container>());
    // The mask runs from 300.1 to 300.4, inside pixel column 300. Rounding it outwards would light
    // that column, and taking an empty clip for no clip at all would light the whole box, so the
    // probes include columns far from it.
    sliver->setMaskRect(Rect{300.1f, 0, 0.3f, 400});
    add(box({0, 0, 600, 400}, kRed), sliver.get());
    auto s = shot();
    for (int x : {0, 299, 300, 301, 599}) EXPECT_TRUE(rgbNear(s.get(), x, 200, kBlack)) << x;
}

TEST_F(RenderTest, MaskEndsWithItsSubtree) {
    auto masked = add(std::make_shared<Container>());
    masked->setMaskRect(Rect{0, 0, 10, 10});
    add(box({0, 0, 100, 100}, kRed), masked.get());
    // A later sibling of the masked container. If the 10 x 10 clip were still in force here, (50,
    // 50) would stay black.
    add(box({0, 0, 100, 100}, kGreen));
    auto s = shot();
    EXPECT_TRUE(rgbNear(s.get(), 50, 50, kGreen));
}

TEST_F(RenderTest, InvisibleOrClearObjectsHideTheirWholeSubtree) {
    struct Case {
        const char* what;
        bool visible;
        float alpha;
    };
    for (Case c : {Case{"invisible", false, 1}, Case{"alpha 0", true, 0}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one stage, so the tree of the first must go before the second is built.
        stage().removeChildren();
        auto parent = add(std::make_shared<Container>());
        parent->setVisible(c.visible);
        parent->setAlpha(c.alpha);
        add(box({0, 0, 50, 50}, kRed), parent.get());
        // One level further down, to show that hiding reaches grandchildren as well as direct
        // children.
        auto deeper = add(std::make_shared<Container>(), parent.get());
        add(box({60, 0, 50, 50}, kGreen), deeper.get());
        auto s = shot();
        EXPECT_TRUE(rgbNear(s.get(), 25, 25, kBlack));
        EXPECT_TRUE(rgbNear(s.get(), 85, 25, kBlack));
    }
}

TEST_F(RenderTest, OpacityMultipliesDownTheTreeAndBlends) {
    add(box({0, 0, 600, 400}, kRed));
    auto half = add(box({0, 0, 100, 100}, kBlue));
    half->setAlpha(0.5f);
    auto parent = add(std::make_shared<Container>());
    parent->setAlpha(0.5f);
    auto quarter = add(box({200, 0, 100, 100}, kWhite), parent.get());
    quarter->setAlpha(0.5f);
    auto s = shot();
    // Half blue over red leaves about half of each: 255 * 0.5 is 127.5, and the tolerance takes
    // either rounding.
    EXPECT_TRUE(rgbNear(s.get(), 50, 50, Color{127, 0, 127, 255}));
    // 0.5 of the parent times 0.5 of the box is 0.25. White at that opacity over red adds 255 *
    // 0.25, about 63, to green and blue and leaves red full.
    EXPECT_TRUE(rgbNear(s.get(), 250, 50, Color{255, 63, 63, 255}));
}

TEST_F(RenderTest, TintReplacesColourAndKeepsOpacity) {
    auto tinted = add(std::make_shared<Container>());
    tinted->setTint(kGreen);
    add(box({0, 0, 50, 50}, kRed), tinted.get());
    add(box({60, 0, 50, 50}, Color{255, 255, 255, 128}), tinted.get());
    auto plain = add(std::make_shared<Container>(), tinted.get());
    plain->setTint(kBlue);  // the nearest tint wins
    add(box({120, 0, 50, 50}, kRed), plain.get());
    auto s = shot();
    EXPECT_TRUE(rgbNear(s.get(), 25, 25, kGreen));
    // The box's alpha of 128 survives the tint, so green over black comes out at 255 * 128 / 255 =
    // 128.
    EXPECT_TRUE(rgbNear(s.get(), 85, 25, Color{0, 128, 0, 255}));
    EXPECT_TRUE(rgbNear(s.get(), 145, 25, kBlue));
}

TEST_F(RenderTest, ScaleAndPositionMapToPixelsAtAnyScreenshotScale) {
    auto group = add(std::make_shared<Container>());
    group->setPosition(50, 0);
    group->setScale(2);
    add(box({10, 10, 20, 20}, kRed), group.get());  // stage 70..110 x 20..60
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto s = shot(static_cast<float>(scale));
        ASSERT_EQ(s->w, 600 * scale);
        // At scale 2 the box covers pixels 140..220 x 40..120. The first two probes hit its first
        // and last pixel, (140, 40) and (219, 119); the other three lie just outside its left,
        // right and bottom edges.
        EXPECT_TRUE(rgbNear(s.get(), 70 * scale, 20 * scale, kRed));
        EXPECT_TRUE(rgbNear(s.get(), 110 * scale - 1, 60 * scale - 1, kRed));
        EXPECT_TRUE(rgbNear(s.get(), 69 * scale, 30 * scale, kBlack));
        EXPECT_TRUE(rgbNear(s.get(), 110 * scale, 30 * scale, kBlack));
        EXPECT_TRUE(rgbNear(s.get(), 80 * scale, 60 * scale, kBlack));
    }
}

TEST_F(RenderTest, ArrowsPointTheWayTheirShapeSays) {
    // Each arrow is wide at its head and narrow at its tail: a point off the middle line is
    // covered on the tip side and not at the same distance on the tail side.
    struct Case {
        const char* shape;
        Rect rect;
        SDL_Point tipSide;
        SDL_Point tailSide;
        SDL_Point tip;
    };
    // The right arrow spans x 100..200 about the middle line y = 130. Both side points lie 18
    // above that line and 10 either side of x = 150: (160, 112) is in the head, while (140, 112)
    // is above the narrower shaft. The other rows are the same test mirrored or turned.
    const Case cases[] = {
        {"arrow-right", {100, 100, 100, 60}, {160, 112}, {140, 112}, {195, 130}},
        {"arrow-left", {100, 100, 100, 60}, {140, 112}, {160, 112}, {105, 130}},
        {"arrow-down", {100, 100, 60, 100}, {112, 160}, {112, 140}, {130, 195}},
        {"arrow-up", {100, 100, 60, 100}, {112, 140}, {112, 160}, {130, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // Without this the arrow of the case before would still cover pixels that must be black.
        stage().removeChildren();
        add(std::make_shared<Button>(c.rect, art(c.rect, kWhite, c.shape)));
        auto s = shot();
        EXPECT_TRUE(rgbNear(s.get(), c.tipSide.x, c.tipSide.y, kWhite));
        EXPECT_TRUE(rgbNear(s.get(), c.tailSide.x, c.tailSide.y, kBlack));
        EXPECT_TRUE(rgbNear(s.get(), c.tip.x, c.tip.y, kWhite));
        // This point is on the middle line of all four: y = 130 halves the horizontal arrows and x
        // = 130 the vertical ones.
        EXPECT_TRUE(rgbNear(s.get(), 130, 130, kWhite)) << "the middle is covered";
    }
}

TEST_F(RenderTest, TranslucentArrowIsEvenWhereShaftMeetsHead) {
    Rect r{100, 100, 100, 60};
    auto arrow = add(std::make_shared<Button>(r, art(r, kWhite, "arrow-right")));
    // Half-opaque white over black gives 127. Blended twice, a pixel would reach about 191, far
    // outside the tolerance of 3.
    arrow->setAlpha(0.5f);
    auto s = shot();
    // The shaft and head meet at x = 145; a pixel there must not be blended twice.
    for (int x = 140; x <= 150; ++x)
        EXPECT_TRUE(rgbNear(s.get(), x, 130, Color{127, 127, 127, 255}, 3));
}

TEST_F(RenderTest, EllipseLeavesTheCornersOfItsRectangle) {
    Rect r{100, 100, 200, 100};
    auto e = art(r, kRed, "ellipse");
    e.stroke = kGreen;
    add(std::make_shared<Button>(r, e));
    auto s = shot();
    EXPECT_TRUE(rgbNear(s.get(), 200, 150, kRed));
    // The ellipse has its centre at (200, 150) and radii 100 and 50. For this point 0.95 squared
    // plus 0.9 squared is about 1.71, more than 1, so it is outside; (295, 195) is its mirror
    // image.
    EXPECT_TRUE(rgbNear(s.get(), 105, 105, kBlack));
    EXPECT_TRUE(rgbNear(s.get(), 295, 195, kBlack));
    // The outline runs along the edge, inside it.
    auto outlined = [&](int x, int y, int dx, int dy) {
        // Looks at three pixels from the start point in the given direction, so the outline may
        // sit a pixel or two further in without failing the test.
        for (int i = 0; i < 3; ++i) {
            if (sameRgb(pixelAt(s.get(), x + i * dx, y + i * dy), kGreen)) return true;
        }
        return false;
    };
    EXPECT_TRUE(outlined(200, 100, 0, 1));
    EXPECT_TRUE(outlined(100, 150, 1, 0));
    EXPECT_TRUE(outlined(299, 150, -1, 0));
    // Scans rows 97 to 99, the three just above the rectangle's top edge at 100.
    EXPECT_FALSE(outlined(200, 97, 0, 1)) << "nothing outside the rectangle";
}

TEST_F(RenderTest, CaptionsDrawRealGlyphsInTheirColourInTheMiddle) {
    // Stops here without a font, since the ink counts below would say nothing about the drawing.
    ASSERT_TRUE(fonts().hasFont()) << "no Chinese font installed (fonts-wqy-microhei)";
    Rect r{0, 0, 200, 60};
    // Replaces whatever is on the stage with one button at 100..300 x 100..160. As the place is
    // the same each time, two shots can be compared pixel by pixel.
    auto caption = [&](const char* text, Color colour) {
        stage().removeChildren();
        auto a = art(r, kBlue, "rect", text);
        a.captionColor = colour;
        a.captionSize = 20;
        add(std::make_shared<Button>(r, a))->setPosition(100, 100);
        return shot();
    };
    auto start = caption("开始 Start", kWhite);
    const SDL_Rect area{100, 100, 200, 60};
    // Counts every pixel that is not exactly the fill, blended glyph edges included.
    int inked = countOther(start.get(), area, kBlue);
    EXPECT_GT(inked, 150);
    // All ink lies in a centred band: nothing near the left and right edges of the button.
    EXPECT_EQ(countOther(start.get(), {100, 100, 40, 60}, kBlue), 0);
    EXPECT_EQ(countOther(start.get(), {260, 100, 40, 60}, kBlue), 0);
    bool solid = false;
    // Both loops also test the flag, so the search ends at the first pixel of the full caption
    // colour.
    for (int y = 100; y < 160 && !solid; ++y) {
        for (int x = 100; x < 300 && !solid; ++x)
            solid = sameRgb(pixelAt(start.get(), x, y), kWhite);
    }
    EXPECT_TRUE(solid) << "glyph strokes reach the caption colour";

    // Missing glyphs would draw the same box for every character.
    auto begin = caption("开始", kWhite);
    // Both captions have two characters, so boxes in place of glyphs would make the two pictures
    // equal.
    auto end = caption("结束", kWhite);
    int differing = 0;
    for (int y = 100; y < 160; ++y) {
        for (int x = 100; x < 300; ++x) {
            differing += !sameRgb(pixelAt(begin.get(), x, y), pixelAt(end.get(), x, y));
        }
    }
    EXPECT_GT(differing, 50);

    // The same text and size as the first caption, so the two counts may be only a fiftieth apart:
    // with 500 inked pixels, by ten.
    auto red = caption("开始 Start", kRed);
    // Colour changes the ink, not the glyphs (a few faint edge pixels may round to the fill).
    EXPECT_NEAR(countOther(red.get(), area, kBlue), inked, inked / 50);
}

TEST_F(RenderTest, TextIsRenderedAtTheShownSizeNotStretched) {
    ASSERT_TRUE(fonts().hasFont());
    Rect r{0, 0, 200, 60};
    auto a = art(r, kBlack, "rect", "开始 Start");
    a.captionSize = 20;
    add(std::make_shared<Button>(r, a));
    auto s = shot(2);
    // A picture stretched 2x by nearest-pixel sampling is made of uniform 2x2 blocks; glyphs
    // rendered at twice the size are not.
    int mixedBlocks = 0;
    // At scale 2 the button fills 400 x 120 pixels from the origin. Steps of two from 0 therefore
    // line up with the blocks a stretched picture would have; a grid one pixel off would find
    // mixed blocks in that too.
    for (int y = 0; y < 120; y += 2) {
        for (int x = 0; x < 400; x += 2) {
            Color c = pixelAt(s.get(), x, y);
            // A block is mixed as soon as one of its other three pixels differs from the top left
            // one.
            mixedBlocks += !sameRgb(c, pixelAt(s.get(), x + 1, y)) ||
                           !sameRgb(c, pixelAt(s.get(), x, y + 1)) ||
                           !sameRgb(c, pixelAt(s.get(), x + 1, y + 1));
        }
    }
    EXPECT_GT(mixedBlocks, 100);
}

TEST_F(RenderTest, TintedTextTakesTheTintAndFadesWithOpacity) {
    ASSERT_TRUE(fonts().hasFont());
    Rect r{0, 0, 200, 60};
    // The fill is fully transparent, so over the black stage only the text can leave ink.
    auto a = art(r, Color{0, 0, 0, 0}, "rect", "开始 Start");
    a.captionSize = 24;
    auto button = add(std::make_shared<Button>(r, a));
    button->setTint(kGreen);
    auto s = shot();
    // A pixel with any red or blue in it goes into the second count, which must stay at zero: it
    // would be colour that the tint had not replaced. The brightest green shows whether some
    // stroke reaches full opacity.
    int green = 0, other = 0, brightest = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            Color c = pixelAt(s.get(), x, y);
            if (sameRgb(c, kBlack)) continue;
            (c.r == 0 && c.b == 0 ? green : other)++;
            brightest = std::max<int>(brightest, c.g);
        }
    }
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0);
    EXPECT_GE(brightest, 250);

    button->setAlpha(0.5f);
    auto faded = shot();
    int fadedBrightest = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x)
            fadedBrightest = std::max<int>(fadedBrightest, pixelAt(faded.get(), x, y).g);
    }
    // The strokes that reached about 255 before must now come out at 255 * 0.5, near 128.
    EXPECT_NEAR(fadedBrightest, 128, 3);
}

// --- Pictures --------------------------------------------------------------------------------

class PictureTest : public RenderTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory, which TearDown removes whole.
        dir =
            std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A 2x1 picture: opaque red on the left, fully transparent on the right.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
        auto* p = static_cast<std::uint8_t*>(s->pixels);
        // The transparent pixel is blue underneath, so a painter that ignored alpha would show
        // blue instead of what lies beneath.
        const std::uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 0};
        std::copy(px, px + 8, p);
        picture = (dir / "half.png").string();
        // A fatal failure in SetUp keeps the test body from running without its picture.
        ASSERT_EQ(IMG_SavePNG(s, picture.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A clip whose only frame is replaced by the picture file, as the library attaches them.
    std::shared_ptr<Clip> pictureClip(const std::string& file, Rect rect) {
        // The definition has one frame and one entry in frameImages to go with it. The art gives
        // the rectangle to fill; its blue fill and its caption would show up in the probes if they
        // were drawn as well.
        auto def = std::make_shared<ClipDefinition>();
        def->className = "Picture";
        def->frames.resize(1);
        def->art = art(rect, kBlue, "rect", "not drawn over a picture");
        def->frameImages = {file};
        return add(std::make_shared<Clip>(def, nullptr));
    }

    std::filesystem::path dir;
    std::string picture;
};

TEST_F(PictureTest, PictureIsStretchedOverTheArtRectangle) {
    add(box({0, 0, 600, 400}, kGreen));
    pictureClip(picture, {100, 100, 100, 50});
    auto s = shot();
    EXPECT_TRUE(rgbNear(s.get(), 110, 110, kRed));
    // The picture's left pixel covers x 100..150. Pure red at 149, right beside the transparent
    // half, means the stretch does not blend the two.
    EXPECT_TRUE(rgbNear(s.get(), 149, 149, kRed));
    EXPECT_TRUE(rgbNear(s.get(), 160, 120, kGreen)) << "transparent pixels show what is beneath";
    EXPECT_TRUE(rgbNear(s.get(), 95, 120, kGreen));
}

TEST_F(PictureTest, TintedPictureTakesTheTintOnlyWhereItIsOpaque) {
    auto clip = pictureClip(picture, {100, 100, 100, 50});
    clip->setTint(kWhite);
    auto s = shot();
    // Red multiplied by white would stay red, so white here can only come from replacing the
    // colour.
    EXPECT_TRUE(rgbNear(s.get(), 120, 120, kWhite)) << "a tint replaces colour, not multiplies";
    EXPECT_TRUE(rgbNear(s.get(), 170, 120, kBlack));
    clip->setAlpha(0.5f);
    clip->setTint(kGreen);
    auto faded = shot();
    // Opacity and tint together: 255 * 0.5 of green over black, about 128.
    EXPECT_TRUE(rgbNear(faded.get(), 120, 120, Color{0, 128, 0, 255}));
}

TEST_F(PictureTest, MissingPictureShowsMagentaAndIsReportedOnce) {
    const std::string missing = (dir / "nowhere.png").string();
    auto clip = pictureClip(missing, {100, 100, 100, 50});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ::testing::internal::CaptureStderr();
    {
        // One painter draws all three frames, so that a report repeated with each frame would show
        // in the log. shot() draws a single one.
        SdlPainter painter(renderer, fonts());
        for (int frame = 0; frame < 3; ++frame) {
            painter.beginFrame();
            Renderer().render(stage(), painter);
            painter.endFrame();
        }
    }
    // Read after the painter is gone, so anything it printed on its way out would be counted too.
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rgbNear(target, 150, 125, Color{255, 0, 255, 255}));
    ASSERT_TRUE(log.starts_with("cannot load picture " + missing)) << "a bare line: " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "only once: " << log;
    EXPECT_EQ(log.back(), '\n');
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// --- Vector pictures ---------------------------------------------------------------------------

class VectorPictureTest : public PictureTest {
protected:
    // A 10 x 10 drawing: red on the left half, blue on the right, and a black stripe a fiftieth
    // of its width at a quarter of it.
    std::string halves(const std::string& name) {
        std::string file = (dir / name).string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before anything loads it.
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
<rect x="0" y="0" width="5" height="10" fill="#ff0000"/><rect x="5" y="0" width="5" height="10" fill="#0000ff"/>
<rect x="2.4" y="0" width="0.2" height="10" fill="#000000"/></svg>)";
        return file;
    }
    // Draws the same tree several times with the caller's painter, so its caches carry over from
    // frame to frame and from one call to the next.
    void drawFrames(SdlPainter& painter, float scale, int frames = 1) {
        Viewport v;
        v.scale = scale;
        painter.setViewport(v);
        for (int i = 0; i < frames; ++i) {
            painter.beginFrame();
            Renderer().render(stage(), painter);
            painter.endFrame();
        }
    }
};

TEST_F(VectorPictureTest, IsRenderedAtTheShownPixelSizeSoEdgesStaySharp) {
    pictureClip(halves("halves.svg"), {100, 100, 100, 100});
    // At 3.2 the edge between the halves falls at pixel 480, and the stripe runs from 396.8 to
    // 403.2 and is probed at 400. At 1 the stripe is two pixels wide, 124..126, and is probed at
    // 125.
    for (float scale : {1.0f, 3.2f}) {
        SCOPED_TRACE(scale);
        auto s = shot(scale);
        // The edge between the halves falls at 150 stage units: one pixel either side of it the
        // colours are pure, as they would not be if a small rendering were stretched.
        int edge = static_cast<int>(150 * scale);
        EXPECT_TRUE(rgbNear(s.get(), edge - 1, static_cast<int>(120 * scale), kRed, 0));
        EXPECT_TRUE(rgbNear(s.get(), edge + 1, static_cast<int>(120 * scale), kBlue, 0));
        // The stripe, two stage units wide, is black at its middle: a rendering at the drawing's
        // own ten pixels and then stretched would have blurred it into the red.
        EXPECT_TRUE(rgbNear(s.get(), static_cast<int>(125 * scale), static_cast<int>(120 * scale),
                            kBlack, 8));
    }
}

TEST_F(VectorPictureTest, IsRenderedAgainOnlyWhenTheScaleChanges) {
    pictureClip(halves("halves.svg"), {0, 0, 100, 50});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SdlPainter painter(renderer, fonts());
        // Three frames at one scale must leave a single rendering behind.
        drawFrames(painter, 1, 3);
        EXPECT_EQ(painter.cachedImageCount(), 1u);
        // The drawing keeps its proportions inside the 100 x 50 rectangle: 50 x 50 pixels.
        EXPECT_EQ(painter.cachedPictureBytes(), 50u * 50 * 4);
        // Twice the scale makes the drawing 100 x 100 pixels, 40,000 bytes. Had the old rendering
        // stayed, its 10,000 bytes would be counted on top.
        drawFrames(painter, 2, 3);
        EXPECT_EQ(painter.cachedImageCount(), 1u) << "the old scale's rendering is dropped";
        EXPECT_EQ(painter.cachedPictureBytes(), 100u * 100 * 4);
        stage().removeChildren();
        // The scale stays at 2, so the entry can only go because it was not drawn for longer than
        // the limit.
        drawFrames(painter, 2, static_cast<int>(SdlPainter::EVICT_AFTER_FRAMES) + 61);
        EXPECT_EQ(painter.cachedImageCount(), 0u) << "pictures no longer drawn are dropped";
        EXPECT_EQ(painter.cachedPictureBytes(), 0u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(VectorPictureTest, RenderedAheadTheOldRenderingStandsInUntilTheNewOneIsDone) {
    add(box({0, 0, 600, 400}, kGreen));
    pictureClip(halves("halves.svg"), {0, 0, 400, 400});  // large enough to be rendered ahead
    // Large enough for the 600 x 400 stage at scale 2, which the second half of the test uses.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SdlPainter painter(renderer, fonts());
        // From here on a large drawing is not ready in the frame that first asks for it, so the
        // green box beneath shows through.
        painter.setRenderAhead(true);
        drawFrames(painter, 1);
        EXPECT_TRUE(rgbNear(target, 20, 50, kGreen, 0)) << "nothing yet: the entry fades in anyway";
        EXPECT_TRUE(painter.waitingForPictures()) << "a window at rest must draw again for it";
        // Finishing the rendering changes no pixel on the target by itself; the next frame has to
        // be drawn to show it.
        painter.finishRenderings();
        drawFrames(painter, 1);
        EXPECT_TRUE(rgbNear(target, 20, 50, kRed, 0));
        EXPECT_FALSE(painter.waitingForPictures());
        EXPECT_EQ(painter.cachedPictureBytes(), 400u * 400 * 4);
        // At a new scale the picture is drawn from the old rendering, stretched, until the new
        // one is done; then the old one goes.
        drawFrames(painter, 2);
        // The same place in the picture as (20, 50) at scale 1, now at twice the distance from the
        // corner.
        EXPECT_TRUE(rgbNear(target, 40, 100, kRed, 0));
        painter.finishRenderings();
        drawFrames(painter, 2);
        // The colour is the same with either rendering. The count and the bytes below prove that
        // the new one has taken over: one image of 800 x 800 pixels.
        EXPECT_TRUE(rgbNear(target, 40, 100, kRed, 0));
        EXPECT_EQ(painter.cachedImageCount(), 1u);
        EXPECT_EQ(painter.cachedPictureBytes(), 800u * 800 * 4);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(VectorPictureTest, PicturesStayWithinTheBudgetLeastRecentlyDrawnFirst) {
    const std::string first = halves("a.svg"), second = halves("b.svg"), third = halves("c.svg");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SdlPainter painter(renderer, fonts());
        // What one drawing takes at scale 1: 40,000 bytes. The budget of two holds a pair, and the
        // third has to push one out.
        constexpr std::size_t kOne = 100u * 100 * 4;
        painter.setPictureBudget(2 * kOne);
        for (const std::string& file : {first, second, third}) {
            // Leaves one picture on the stage at a time, so the earlier ones are cached but not in
            // use and may be dropped.
            stage().removeChildren();
            pictureClip(file, {0, 0, 100, 100});
            drawFrames(painter, 1);
            EXPECT_LE(painter.cachedPictureBytes(), 2 * kOne);
        }
        EXPECT_EQ(painter.cachedImageCount(), 2u) << "the first one drawn went";
        // Two pictures in one frame may exceed a budget of one: nothing drawn now is dropped.
        painter.setPictureBudget(kOne);
        // The third picture is still on the stage, so this frame needs two renderings, 80,000
        // bytes, against a budget of 40,000.
        pictureClip(second, {0, 0, 100, 100});
        drawFrames(painter, 1);
        EXPECT_TRUE(rgbNear(target, 20, 20, kRed, 0));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// --- The painter's text cache ------------------------------------------------------------------

class TextCacheTest : public RenderTest {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        painter = std::make_unique<SdlPainter>(renderer, fonts());
    }
    void TearDown() override {
        // Released by hand, because the member itself would only be destroyed after TearDown, when
        // the renderer it draws with is already gone.
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    TextLayout layout(const std::string& text) {
        TextStyle style;
        style.size = 24;
        return TextLayouter(fonts()).layout({TextSpan{text, style}}, LayoutOptions{});
    }
    // One frame drawing the layout under `key`; returns the inked pixels of the frame.
    std::vector<Color> frame(const TextLayout& l, const void* key, std::uint64_t version) {
        painter->beginFrame();
        painter->drawText(l, Transform{}, key, version);
        painter->endFrame();
        // Brings queued drawing out to the target before its pixels are read.
        SDL_RenderPresent(renderer);
        std::vector<Color> out;
        // Takes every pixel of the top left 300 x 40 corner, background included, in a fixed
        // order, so two frames can be compared as whole vectors.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 300; ++x) out.push_back(pixelAt(target, x, y));
        }
        return out;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    // Its value is never used; its address serves as the key of a cache entry.
    int owner = 0;
};

TEST_F(TextCacheTest, NewVersionOrNewTextUnderTheSameKeyIsDrawnAfresh) {
    ASSERT_TRUE(fonts().hasFont());
    auto hello = layout("Hello 你好");
    auto bye = layout("Bye 再见");
    auto first = frame(hello, &owner, 1);
    // The second draw under the same key and version may come from the cache and must look the
    // same as the first.
    EXPECT_EQ(frame(hello, &owner, 1), first);
    auto changed = frame(bye, &owner, 2);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed, frame(bye, nullptr, 0)) << "cached and uncached drawing agree";
    // A new object at a freed one's address starts with the same low version.
    EXPECT_EQ(frame(hello, &owner, 2), first);
    // All draws under the one key share an entry that is replaced each time, and the draw with a
    // null key leaves none.
    EXPECT_EQ(painter->cachedTextCount(), 1u);
}

TEST_F(TextCacheTest, EntriesNotDrawnForAWhileAreDropped) {
    ASSERT_TRUE(fonts().hasFont());
    auto l = layout("Hello");
    int other = 0;
    frame(l, &owner, 1);
    // The first key goes undrawn for half the limit, so both entries must still be there.
    for (std::uint64_t i = 0; i < SdlPainter::EVICT_AFTER_FRAMES / 2; ++i) frame(l, &other, 1);
    EXPECT_EQ(painter->cachedTextCount(), 2u);
    // With these frames the first key has gone undrawn for one and a half times the limit, while
    // the other was drawn in each of them.
    for (std::uint64_t i = 0; i < SdlPainter::EVICT_AFTER_FRAMES; ++i) frame(l, &other, 1);
    EXPECT_EQ(painter->cachedTextCount(), 1u) << "the entry drawn every frame stays";
}

// --- What the renderer asks of the painter
// ---------------------------------------------------------

namespace {

// Records the calls the renderer makes, to see what it skips without drawing pixels.
class RecordingPainter : public Painter {
public:
    // The methods of this class note the kind of call and drop the arguments, so a test can
    // compare the bare sequence.
    void fillRect(const Rect&, Color) override { calls.push_back("fill"); }
    void strokeRect(const Rect&, Color, float) override { calls.push_back("stroke"); }
    void fillPolygon(const Point*, int, Color) override { calls.push_back("polygon"); }
    void drawText(const TextLayout&, const Transform&, const void*, std::uint64_t) override {
        calls.push_back("text");
    }
    void drawImage(const std::string&, const Rect&, float, std::optional<Color>) override {
        calls.push_back("image");
    }
    void pushClip(const Rect&) override { calls.push_back("push"); }
    void popClip() override { calls.push_back("pop"); }

    std::vector<std::string> calls;
};

// Says when it is painted; its bounds are what the test gives it.
class Probe : public DisplayObject {
public:
    Probe(std::string tag, Rect bounds) : tag_(std::move(tag)), bounds_(bounds) {}
    Rect ownBounds() const override { return bounds_; }
    void paint(Painter& painter, const Transform&) const override {
        // The cast is unchecked: a Probe may only be painted with a RecordingPainter, and with
        // another painter the behaviour would be undefined.
        static_cast<RecordingPainter&>(painter).calls.push_back(tag_);
    }

private:
    std::string tag_;
    Rect bounds_;
};

}  // namespace

TEST_F(RenderTest, ObjectsWhollyOutsideTheClipAreSkippedAndMasksAreBalanced) {
    add(std::make_shared<Probe>("inside", Rect{10, 10, 10, 10}));
    // The stage is 600 wide and its right edge is exclusive, so an object that starts at 600
    // touches it without overlapping.
    add(std::make_shared<Probe>("off stage", Rect{600, 0, 10, 10}));
    // Empty bounds give nothing to test against the clip, so such an object is painted rather than
    // skipped.
    add(std::make_shared<Probe>("no bounds", Rect{}));
    auto masked = add(std::make_shared<Container>());
    masked->setMaskRect(Rect{0, 0, 50, 50});
    // Spans 40..60 and so overlaps the 50 x 50 mask in part, which is enough to be painted. The
    // next one starts at 60 and is skipped, though it is on the stage.
    add(std::make_shared<Probe>("under mask", Rect{40, 40, 20, 20}), masked.get());
    add(std::make_shared<Probe>("outside mask", Rect{60, 0, 20, 20}), masked.get());
    auto hidden = add(std::make_shared<Container>());
    hidden->setMaskRect(Rect{700, 0, 10, 10});
    // Covers the whole stage, so its own bounds cannot be the reason to skip it: the mask at x =
    // 700 leaves nothing to show.
    add(std::make_shared<Probe>("behind an off-stage mask", Rect{0, 0, 600, 400}), hidden.get());
    auto clear = add(std::make_shared<Container>());
    clear->setAlpha(0);
    add(std::make_shared<Probe>("in a clear parent", Rect{0, 0, 600, 400}), clear.get());

    RecordingPainter painter;
    Renderer().render(stage(), painter);
    // The outer push and pop enclose the whole walk; the inner pair belongs to the 50 x 50 mask.
    // The mask beyond the stage and the clear parent add no calls, not even an empty pair.
    const std::vector<std::string> want = {"push",       "inside", "no bounds", "push",
                                           "under mask", "pop",    "pop"};
    EXPECT_EQ(painter.calls, want);
}

TEST_F(RenderTest, ScreenshotThatCannotBeWrittenIsAnError) {
    add(box({10, 10, 100, 100}, kRed));
    // A full disk: every write fails, though opening the file works.
    Result<bool> full = Screenshot::save(stage(), fonts(), "/dev/full");
    // Fatal, because the next line reads the error, which is there only when the save failed.
    ASSERT_FALSE(full.ok());
    EXPECT_NE(full.error().message.find("/dev/full"), std::string::npos) << full.error().message;
    // The directory does not exist, so this save fails at opening the file, where the one above
    // fails while writing.
    Result<bool> nowhere = Screenshot::save(stage(), fonts(), "/nonexistent-dir/shot.png");
    EXPECT_FALSE(nowhere.ok());
}
