/*
 * Builds small display trees under a 600 by 400 stage and checks who is hit, who hears an event
 * and in what order. Some tests ask the stage directly which object lies at a point; others feed
 * it pointer, typing or add and remove calls and let listeners record what they hear in local
 * counters and logs, which are then compared. The hit tests share one fixture tree, while the
 * others build their own, so no state passes between tests. Several tests change the tree or the
 * listeners from inside a listener, so ownership and the order of registration matter there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Shape.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "support/TestPlatform.h"

using namespace engine;

namespace {

std::shared_ptr<Shape> box(const char* name, Rect r) {
    auto s = std::make_shared<Shape>(r, Color{255, 0, 0, 255});
    s->setName(name);
    return s;
}

std::shared_ptr<Container> group(const char* name) {
    auto c = std::make_shared<Container>();
    c->setName(name);
    return c;
}

// A null object stands for the stage itself, which is what a point gives when nothing in the tree
// takes it. Turning both cases into strings lets the tests compare names without a null check.
std::string nameOf(const DisplayObject* o) { return o ? o->name() : "(stage)"; }

// A stage with a container "panel" holding two overlapping boxes, "low" beneath "high".
class HitTest : public ::testing::Test {
protected:
    // Rects are x, y, width, height, so "low" spans 0 to 100 and "high" 50 to 150 on both axes,
    // overlapping from 50 to 100. The child added later lies on top, so swapping the two addChild
    // calls would change the expected names.
    void SetUp() override {
        stage = std::make_shared<Stage>(600.0f, 400.0f);
        panel = group("panel");
        low = box("low", {0, 0, 100, 100});
        high = box("high", {50, 50, 100, 100});
        panel->addChild(low);
        panel->addChild(high);
        stage->addChild(panel);
    }
    std::string at(float x, float y) { return nameOf(stage->hitTarget({x, y})); }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<Container> panel;
    std::shared_ptr<Shape> low, high;
};

}  // namespace

TEST_F(HitTest, TopmostVisibleObjectTakesThePoint) {
    EXPECT_EQ(at(75, 75), "high");
    EXPECT_EQ(at(10, 10), "low");
    // The panel has no area of its own: a point outside both boxes goes to the stage, not to the
    // panel.
    EXPECT_EQ(at(300, 300), "(stage)");
}

TEST_F(HitTest, InvisibleObjectsAreNotHitButTransparentOnesAre) {
    high->setAlpha(0);
    EXPECT_EQ(at(75, 75), "high");
    high->setVisible(false);
    EXPECT_EQ(at(75, 75), "low");
    // Hiding the panel takes its whole subtree out of hit testing, although "low" is itself still
    // visible.
    panel->setVisible(false);
    EXPECT_EQ(at(10, 10), "(stage)");
}

TEST_F(HitTest, ObjectTakingNoInputLetsThePointThroughToWhatLiesBeneath) {
    high->setMouseEnabled(false);
    EXPECT_EQ(at(75, 75), "low");
    // (140, 140) lies in "high" alone. With that box out of play the point falls to the stage; the
    // panel does not take it instead.
    EXPECT_EQ(at(140, 140), "(stage)");
}

TEST_F(HitTest, ContainerWhoseChildrenTakeNoInputTakesTheHitItself) {
    panel->setMouseChildren(false);
    EXPECT_EQ(at(75, 75), "panel");
    EXPECT_EQ(at(10, 10), "panel");
    // The panel is now barred as well as its children, so neither can take the point and it falls
    // through to the stage.
    panel->setMouseEnabled(false);
    EXPECT_EQ(at(75, 75), "(stage)");
}

TEST_F(HitTest, AncestorThatBarsItsChildrenHidesDeepDescendants) {
    auto inner = group("inner");
    auto deep = box("deep", {200, 200, 20, 20});
    inner->addChild(deep);
    panel->addChild(inner);
    EXPECT_EQ(at(210, 210), "deep");
    // The bar on the panel reaches past "inner", whose own setting is unchanged, and the hit goes
    // to the panel that set it, not to "inner".
    panel->setMouseChildren(false);
    EXPECT_EQ(at(210, 210), "panel");
}

TEST_F(HitTest, MaskAndTransformsApply) {
    // A stage point maps into the panel as (p - 100) / 2, so (50, 50) becomes (-25, -25) and
    // misses both boxes.
    panel->setPosition(100, 100);
    panel->setScale(2);
    EXPECT_EQ(at(110, 110), "low");  // local (5, 5)
    EXPECT_EQ(at(50, 50), "(stage)");
    // The mask is in the panel's own coordinates, before scaling: 0 to 40 there covers 100 to 180
    // on the stage.
    panel->setMaskRect(Rect{0, 0, 40, 40});
    EXPECT_EQ(at(110, 110), "low");
    EXPECT_EQ(at(200, 200), "(stage)");  // local (50, 50): outside the mask
}

TEST_F(HitTest, ReachesCountsHitsOnDescendants) {
    EXPECT_TRUE(stage->reaches(*panel, {75, 75}));
    EXPECT_TRUE(stage->reaches(*high, {75, 75}));
    // The point lies inside "low" too, but "high" covers it there, and being covered counts as not
    // reached.
    EXPECT_FALSE(stage->reaches(*low, {75, 75}));
}

TEST(PointerInput, TapNeedsPressAndReleaseOnTheSameObjectAndBubbles) {
    auto stage = std::make_shared<Stage>(600.0f, 400.0f);
    auto panel = group("panel");
    auto a = box("a", {0, 0, 50, 50});
    auto b = box("b", {100, 0, 50, 50});
    panel->addChild(a);
    panel->addChild(b);
    stage->addChild(panel);
    std::vector<std::string> heard;
    a->addEventListener(PointerEvent::TAP, [&](Event&) { heard.push_back("a"); });
    // The target stays the object that was tapped while the event bubbles, so the panel's listener
    // can name "a".
    panel->addEventListener(PointerEvent::TAP, [&](Event& e) {
        heard.push_back("panel<" + static_cast<DisplayObject*>(e.target())->name());
    });

    // Press on "a", release on "b". The panel is an ancestor of both, yet it must hear no tap
    // either.
    stage->pointerDown({10, 10});
    stage->pointerUp({110, 10});
    EXPECT_TRUE(heard.empty());

    stage->pointerDown({10, 10});
    stage->pointerUp({12, 12});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "panel<a"}));
}

TEST(PointerInput, OverAndOutFollowThePointerAcrossNestedObjects) {
    auto stage = std::make_shared<Stage>(600.0f, 400.0f);
    auto panel = group("panel");
    auto a = box("a", {0, 0, 50, 50});
    auto b = box("b", {60, 0, 50, 50});
    panel->addChild(a);
    panel->addChild(b);
    stage->addChild(panel);
    std::vector<std::string> log;
    // The casts give the braced list one element type, without which the loop would not compile.
    for (auto o :
         {std::static_pointer_cast<DisplayObject>(panel),
          std::static_pointer_cast<DisplayObject>(a), std::static_pointer_cast<DisplayObject>(b)}) {
        // The name is copied into each listener because this variable ends with its loop turn,
        // long before the events arrive.
        std::string name = o->name();
        o->addEventListener(PointerEvent::OVER,
                            [&log, name](Event&) { log.push_back("over " + name); });
        o->addEventListener(PointerEvent::OUT,
                            [&log, name](Event&) { log.push_back("out " + name); });
    }
    // Entering goes from the outside in and leaving from the inside out. The move from "a" to "b"
    // stays within the panel, so the panel logs nothing until the pointer leaves both boxes at
    // (300, 300).
    stage->pointerMove({10, 10});
    stage->pointerMove({70, 10});
    stage->pointerMove({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"over panel", "over a", "out a", "over b", "out b",
                                             "out panel"}));
}

TEST(StageNotices, AddedAndRemovedReachTheWholeSubtreeOnce) {
    auto stage = std::make_shared<Stage>(600.0f, 400.0f);
    auto outer = group("outer");
    auto inner = group("inner");
    auto leaf = box("leaf", {0, 0, 1, 1});
    inner->addChild(leaf);
    outer->addChild(inner);
    std::vector<std::string> log;
    for (auto o : {std::static_pointer_cast<DisplayObject>(outer),
                   std::static_pointer_cast<DisplayObject>(inner),
                   std::static_pointer_cast<DisplayObject>(leaf)}) {
        std::string name = o->name();
        o->addEventListener(Event::ADDED_TO_STAGE,
                            [&log, name](Event&) { log.push_back("+" + name); });
        o->addEventListener(Event::REMOVED_FROM_STAGE,
                            [&log, name](Event&) { log.push_back("-" + name); });
    }
    // The subtree was put together off the stage, so this one call must announce all three
    // objects, parents before children.
    stage->addChild(outer);
    EXPECT_TRUE(leaf->onStage());
    stage->removeChild(outer.get());
    EXPECT_EQ(log,
              (std::vector<std::string>{"+outer", "+inner", "+leaf", "-outer", "-inner", "-leaf"}));
    EXPECT_FALSE(leaf->onStage());
    EXPECT_EQ(outer->parent(), nullptr);
}

TEST(StageNotices, ListenerTakingPartsOffWhileTheyAreAnnouncedIsSafe) {
    auto stage = std::make_shared<Stage>(600.0f, 400.0f);
    auto outer = group("outer");
    auto inner = group("inner");
    auto leaf = box("leaf", {0, 0, 1, 1});
    inner->addChild(leaf);
    outer->addChild(inner);
    int leafRemoved = 0;
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++leafRemoved; });
    // On leaving, the outer object drops its child, as a scene drops its clip.
    outer->addEventListener(Event::REMOVED_FROM_STAGE,
                            [&](Event&) { outer->removeChild(inner.get()); });
    int innerAdded = 0;
    inner->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++innerAdded; });
    // On arriving, the outer object takes its child off again before it is announced.
    auto once = outer->addEventListener(Event::ADDED_TO_STAGE,
                                        [&](Event&) { outer->removeChild(inner.get()); });
    // The outer object is announced first and its listener detaches "inner", so the walk must not
    // go on to announce a child that has already left.
    stage->addChild(outer);
    EXPECT_EQ(innerAdded, 0);
    EXPECT_FALSE(inner->onStage());
    outer->removeEventListener(once);
    // The outer object is already on the stage, so adding "inner" announces it at once.
    outer->addChild(inner);
    EXPECT_EQ(innerAdded, 1);
    // The outer listener detaches "inner" in the middle of this removal. The leaf must still hear
    // of leaving exactly once, neither missed nor told again by the nested removal.
    stage->removeChild(outer.get());
    EXPECT_EQ(leafRemoved, 1);
    EXPECT_EQ(outer->numChildren(), 0u);
    EXPECT_FALSE(leaf->onStage());
}

TEST(Delivery, TapListenerMayRemoveItsOwnObjectAndOtherListeners) {
    auto stage = std::make_shared<Stage>(600.0f, 400.0f);
    auto panel = group("panel");
    stage->addChild(panel);
    // Only a weak pointer is kept, so after the block below the panel is the button's sole lasting
    // owner and the expiry check at the end means something.
    std::weak_ptr<Shape> watch;
    int later = 0;
    {
        auto button = box("button", {0, 0, 50, 50});
        watch = button;
        panel->addChild(button);
    }
    // Declared before the first listener, which captures it by reference, and filled in after it;
    // the listener reads the value only when the tap comes.
    ListenerId second = 0;
    watch.lock()->addEventListener(PointerEvent::TAP, [&](Event& e) {
        auto* self = static_cast<DisplayObject*>(e.currentTarget());
        self->removeEventListener(second);
        // This drops the panel's ownership while the button's own listener is running, so delivery
        // itself has to keep the button alive until it ends.
        panel->removeChild(self);
    });
    second = watch.lock()->addEventListener(PointerEvent::TAP, [&](Event&) { ++later; });
    int bubbled = 0;
    panel->addEventListener(PointerEvent::TAP, [&](Event&) { ++bubbled; });
    stage->pointerDown({10, 10});
    stage->pointerUp({10, 10});
    EXPECT_EQ(later, 0);
    EXPECT_EQ(panel->numChildren(), 0u);
    EXPECT_TRUE(watch.expired()) << "the removed object is freed once delivery ends";
    EXPECT_EQ(bubbled, 1) << "the path is fixed before delivery: the old parent still hears it";
}

TEST(Delivery, ListenerAddedDuringDeliveryHearsOnlyTheNextEvent) {
    EventDispatcher d;
    int first = 0, added = 0;
    d.addEventListener("ping", [&](Event&) {
        // The counter limits registration to the first ping, so the second ping finds exactly one
        // added listener.
        if (first++ == 0) d.addEventListener("ping", [&](Event&) { ++added; });
    });
    d.dispatch("ping");
    EXPECT_EQ(added, 0);
    d.dispatch("ping");
    EXPECT_EQ(added, 1);
}

TEST(TextFocus, PressedFieldTakesTypingOneChangePerCharacterUntilSomethingElseIsPressed) {
    testing_support::TestPlatform tp;
    Stage& stage = tp.stage();
    auto field = std::make_shared<TextField>();
    field->setSize(200, 30);
    field->setEditable(true);
    auto other = box("other", {300, 0, 50, 50});
    stage.addChild(field);
    stage.addChild(other);
    int changes = 0;
    field->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });

    EXPECT_FALSE(stage.typeText("x")) << "nothing has the focus yet";
    stage.pointerDown({10, 10});
    stage.pointerUp({10, 10});
    ASSERT_EQ(stage.focus(), field.get());
    // The text passes through "a", "ab", "a" and "a中", which makes four changes: the backspace
    // counts as one, and so does the last character despite its several bytes.
    EXPECT_TRUE(stage.typeText("ab\b中"));
    EXPECT_EQ(field->text(), "a中");
    EXPECT_EQ(changes, 4);

    stage.pointerDown({310, 10});
    EXPECT_EQ(stage.focus(), nullptr);
    // The focus is put back first; otherwise the refusal below would only repeat the loss of focus
    // above and say nothing about removal.
    stage.pointerDown({10, 10});
    stage.removeChild(field.get());
    EXPECT_FALSE(stage.typeText("y")) << "a field off the stage takes no typing";
    EXPECT_EQ(field->text(), "a中");
}

TEST(StageNotices, ChildrenThatOutliveTheirContainerOrStageKeepNoPointerToIt) {
    auto stage = std::make_shared<Stage>(600.0f, 400.0f);
    auto outer = group("outer");
    auto inner = group("inner");
    auto leaf = box("leaf", {10, 10, 20, 20});
    inner->setPosition(5, 5);
    inner->addChild(leaf);
    outer->addChild(inner);
    stage->addChild(outer);

    stage->removeChild(outer.get());
    // The stage has already let go, so this was the last reference; "inner" lives on through its
    // local pointer.
    outer.reset();  // the container goes, its child stays
    EXPECT_EQ(inner->parent(), nullptr);
    // The 5 is the position of "inner". The leaf's rect starts at 10, but that is its shape, not
    // an offset in the transform.
    EXPECT_FLOAT_EQ(leaf->stageTransform().tx, 5.0f) << "mapped without the vanished container";

    stage->addChild(inner);
    stage.reset();  // the stage itself goes, its subtree stays
    EXPECT_EQ(inner->parent(), nullptr);
    EXPECT_FALSE(inner->onStage());
    EXPECT_FALSE(leaf->onStage());
    EXPECT_FALSE(leaf->visibleOnStage());
}
