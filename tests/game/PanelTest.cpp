/*
 * Tests the fading panels and the text link by sending pointer events to a real stage and counting
 * ticks. Taps go in at stage coordinates, so whatever lies on top at that point receives them, and
 * a shape beneath the panels counts the taps that get through. The fade decides when things
 * respond: a panel's links work only once it is fully shown, and its close event comes when it has
 * gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ConfirmPanel.h"
#include "FadeSprite.h"
#include "Main.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Shape.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "navigation/TextLink.h"
#include "support/TestPlatform.h"

using namespace engine;
using testing_support::TestPlatform;

namespace {

// Main::shutDown runs before each test to clear leftovers and again after it. The destructor body
// runs before the members are destroyed, so the platform still exists during that last call.
class Panels : public ::testing::Test {
protected:
    Panels() : tp(TestPlatform::withGameAssets()) {
        Main::shutDown();
        const std::string docs[5] = {
            "<subtitle/>", "<items/>",
            "<labels><confirm><cn><![CDATA[确认]]></cn><en><![CDATA[Confirm]]></en></confirm>"
            "<cancle><cn><![CDATA[取消]]></cn><en><![CDATA[Cancel]]></en></cancle></labels>",
            "<medicine/>", "<books/>"};
        // The five documents are given in a fixed order. Only the labels have content, for the
        // captions of the panel's two links; the others are empty but well-formed.
        TextContentManager::getInstance().initFromText(nullptr, docs);
        // Something to tap beneath the panels.
        beneath = std::make_shared<Shape>(Rect{0, 0, 600, 400}, Color{10, 10, 10, 255});
        beneath->addEventListener(PointerEvent::TAP, [this](Event&) { ++beneathTaps; });
        tp->stage().addChild(beneath);
    }
    ~Panels() override { Main::shutDown(); }
    // A tap is a press and a release at the same point. Nothing is sent to the object directly, so
    // covering and disabling take effect.
    void tapAt(Point p) {
        tp->stage().pointerDown(p);
        tp->stage().pointerUp(p);
    }
    void tap(DisplayObject& o) { tapAt(o.stageBounds().center()); }

    std::unique_ptr<TestPlatform> tp;
    std::shared_ptr<Shape> beneath;
    int beneathTaps = 0;
};

// Counts the calls of the activate hook, to show when it runs and that it runs once.
class ProbeSprite : public FadeSprite {
public:
    int activations = 0;

protected:
    void activate() override { ++activations; }
};

}  // namespace

TEST_F(Panels, FadeSpriteIsFullyShownAfterTwelveTicksNotEleven) {
    auto sprite = std::make_shared<ProbeSprite>();
    tp->stage().addChild(sprite);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0);
    // Stops one tick short: still not opaque, children still inert, hook not yet called.
    tp->ticks(11);
    EXPECT_LT(sprite->alpha(), 1.0f);
    EXPECT_FALSE(sprite->mouseChildren());
    EXPECT_EQ(sprite->activations, 0);
    tp->ticks(1);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_TRUE(sprite->mouseChildren());
    EXPECT_EQ(sprite->activations, 1);
    // Further ticks after the fade must not activate the sprite again.
    tp->ticks(5);
    EXPECT_EQ(sprite->activations, 1);
}

TEST_F(Panels, ConfirmPanelBlocksTheStageAndItsLinksWaitUntilShown) {
    int confirmed = 0;
    auto panel = std::make_shared<ConfirmPanel>();
    panel->create("Leave?", [&] { ++confirmed; });
    tp->stage().addChild(panel);
    tapAt({10, 10});
    // This tap comes before any tick, so the link must ignore it.
    tap(*panel->confirmBtn());
    EXPECT_EQ(beneathTaps, 0) << "nothing beneath a fading-in panel can be tapped";
    EXPECT_EQ(confirmed, 0) << "its links are inert until it is fully shown";
    tp->ticks(12);
    tapAt({10, 10});
    EXPECT_EQ(beneathTaps, 0) << "nor beneath a shown one";
    tap(*panel->confirmBtn());
    // The second tap must not run the callback again.
    tap(*panel->confirmBtn());
    EXPECT_EQ(confirmed, 1) << "the first tap switches the links off";
}

TEST_F(Panels, ClosingPanelGoesAfterFourTicksAndThenSaysSo) {
    auto panel = std::make_shared<ConfirmPanel>();
    panel->create("Leave?", [] {});
    int closed = 0;
    panel->addEventListener(Event::CLOSE, [&](Event&) { ++closed; });
    tp->stage().addChild(panel);
    tp->ticks(12);
    tap(*panel->cancleBtn());
    tp->ticks(3);
    // Closing is faster than appearing: 0.125 is what is left after halving 1 three times. The
    // panel must still be on the stage and silent at this point.
    EXPECT_NEAR(panel->alpha(), 0.125f, 1e-6);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(panel->onStage());
    tp->ticks(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->onStage());
    tapAt({10, 10});
    EXPECT_EQ(beneathTaps, 1) << "the stage takes taps again";
}

TEST_F(Panels, TextLinkShowsItsFramesAndKeepsItsCaption) {
    auto link = std::make_shared<TextLink>("use");
    link->setLabel("Use");
    tp->stage().addChild(link);
    int taps = 0;
    link->addEventListener(PointerEvent::TAP, [&](Event&) { ++taps; });
    Clip* clip = link->mainMovie();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->currentLabel(), "UP");
    // Taken while the link is enabled and reused below, so that the disabled and the enabled taps
    // hit the same spot.
    Point centre = link->stageBounds().center();
    tp->stage().pointerMove(centre);
    EXPECT_EQ(clip->currentLabel(), "OVER");
    tp->stage().pointerMove({590, 390});
    EXPECT_EQ(clip->currentLabel(), "UP");

    link->disable();
    EXPECT_EQ(clip->currentLabel(), "DISABLE");
    tapAt(centre);
    EXPECT_EQ(taps, 0);
    // The field is looked up after the frame change, because each frame has its own; a pointer
    // kept from the UP frame would not show what DISABLE displays.
    auto* field = clip->childAs<TextField>("labelText");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Use") << "each frame's field gets the caption";
    link->enable();
    EXPECT_EQ(clip->currentLabel(), "UP");
    tapAt(centre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(clip->childAs<TextField>("labelText")->text(), "Use");
}
