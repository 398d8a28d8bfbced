#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Shape.h"
#include "engine/render/HotspotOutlines.h"
#include "support/TestPlatform.h"

using namespace engine;

namespace {

// Keeps the areas that the outlines wash over, one per outlined object.
class WashPainter : public Painter {
public:
    void fillRect(const Rect& r, Color) override { washed.push_back(r); }
    void strokeRect(const Rect&, Color, float) override {}
    void fillPolygon(const Point*, int, Color) override {}
    void drawText(const TextLayout&, const Transform&, const void*, std::uint64_t) override {}
    void drawImage(const std::string&, const Rect&, float, std::optional<Color>) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

    std::vector<Rect> washed;
};

// A stage with one of each kind of object: some take taps, some look as if they might.
class Hotspots : public ::testing::Test {
protected:
    void SetUp() override {
        layer = std::make_shared<Container>();
        layer->setHandCursor(true);
        platform.stage().addChild(layer);
        tappable = add(*layer, {10, 10, 40, 40}, true);
        add(*layer, {60, 10, 40, 40}, false);  // takes no taps
        add(*layer, {110, 10, 40, 40}, true)->setVisible(false);
        // A group that takes every tap on its children itself.
        auto closed = std::make_shared<Container>();
        closed->setMouseChildren(false);
        layer->addChild(closed);
        add(*closed, {160, 10, 40, 40}, true);
        // A listener on a container hears the taps of its children.
        auto listening = std::make_shared<Container>();
        listening->addEventListener(PointerEvent::TAP, [](Event&) {});
        layer->addChild(listening);
        add(*listening, {210, 10, 40, 40}, false);
        // Wholly covered by something on top, and covered in the middle only.
        add(*layer, {10, 100, 40, 40}, true);
        halfCovered = add(*layer, {60, 100, 40, 40}, true);
        add(*layer, {0, 90, 60, 60}, false);
        add(*layer, {70, 110, 20, 20}, false);
    }

    std::shared_ptr<Shape> add(Container& to, Rect r, bool tap) {
        auto s = std::make_shared<Shape>(Rect{0, 0, r.w, r.h}, Color{200, 100, 50, 255});
        s->setPosition(r.x, r.y);
        if (tap) s->addEventListener(PointerEvent::TAP, [](Event&) {});
        to.addChild(s);
        return s;
    }

    testing_support::TestPlatform platform;
    std::shared_ptr<Container> layer;
    std::shared_ptr<Shape> tappable;
    std::shared_ptr<Shape> halfCovered;
};

}  // namespace

TEST_F(Hotspots, OutlinesGoAroundExactlyWhatATapReaches) {
    WashPainter painter;
    HotspotOutlines().draw(platform.stage(), painter);
    std::vector<float> lefts;
    for (const Rect& r : painter.washed) lefts.push_back(r.x);
    // The plain hotspot, the listening container (around its child), the half-covered one.
    const std::vector<float> want = {10, 210, 60};
    EXPECT_EQ(lefts, want);
}

TEST_F(Hotspots, TheHandShowsOnlyOverWhatTakesTaps) {
    Stage& stage = platform.stage();
    stage.pointerMove({30, 30});
    EXPECT_TRUE(stage.wantsHandCursor());
    stage.pointerMove({80, 30});  // a shape that takes no taps, under a layer that asks for the hand
    EXPECT_FALSE(stage.wantsHandCursor());
    stage.pointerMove({230, 30});  // the tap bubbles to a listener
    EXPECT_TRUE(stage.wantsHandCursor());
    stage.pointerMove({300, 300});  // the bare stage
    EXPECT_FALSE(stage.wantsHandCursor());
}

TEST_F(Hotspots, ACancelledPressIsNoTap) {
    int taps = 0;
    tappable->addEventListener(PointerEvent::TAP, [&](Event&) { ++taps; });
    platform.stage().pointerDown({30, 30});
    platform.stage().cancelPress();
    platform.stage().pointerUp({30, 30});
    EXPECT_EQ(taps, 0);
    platform.stage().pointerDown({30, 30});
    platform.stage().pointerUp({30, 30});
    EXPECT_EQ(taps, 1);
}
