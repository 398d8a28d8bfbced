/*
 * Drives scene switches tick by tick on small synthetic clips, checking when the old scene leaves,
 * when the new one enters and when it takes input. The fixture loads the clip library into a test
 * platform and gives it a bare container as scene stage. A test puts its first scene up through
 * show, bypassing SceneManager, and then asks the manager for the switch. The common path is exit
 * segment, 100 ms with an empty stage, then entry segment. Expected frames and tick counts follow
 * from the segment layout, so a change to the library shifts the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "Scene.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "scenes/LoadScene.h"
#include "scenes/PlayableScene.h"
#include "scenes/StartScene.h"
#include "support/TestClip.h"
#include "support/TestPlatform.h"
#include "utils/SoundManager.h"

using namespace engine;
using testing_support::TestClip;
using testing_support::TestPlatform;

namespace {

// A place of the test library: "AssetRoomA" has two pairs of segments and arrows "nextBtn" and
// "leftBtn", a person "man" and an arrow "hiddenBtn" that the scene hides at set-up.
class RoomA : public PlayableScene {
public:
    // Called from the body of the concrete class's constructor, where virtual calls already reach
    // RoomA's initButtons; from a base constructor they would not.
    RoomA() { initScene("RoomA", createClip("AssetRoomA")); }
    int nextTaps = 0;

protected:
    void initButtons() override {
        initItem("nextBtn", [this] { ++nextTaps; });
        initItem("leftBtn", [] {});
        initItem("man", [] {});
        initItem(
            "hiddenBtn", [] {}, false);
    }
};

class RoomB : public PlayableScene {
public:
    // One pair of segments is enough here: entry on frames 2 to 11, exit on frames 12 to 21.
    RoomB() { initScene("RoomB", createClip("AssetRoomB")); }

protected:
    void initButtons() override {
        initItem("backBtn", [] {});
    }
};

// A place whose entry ends on its label frame: "INTRO" stops at once with its cue.
class Doorway : public PlayableScene {
public:
    Doorway() { initScene("Doorway", createClip("AssetDoorway")); }
};

// A place of any id, on the clip of RoomB.
class Place : public PlayableScene {
public:
    explicit Place(std::string id) { initScene(std::move(id), createClip("AssetRoomB")); }

protected:
    void initButtons() override {
        initItem("backBtn", [] {});
    }
};

// Stands for the introduction cutscene, which hands over without the pause.
class Introduction : public Scene {
public:
    Introduction() { initScene("IntroductionMovie", createClip("AssetRoomB")); }
};

// Builds the clips that the scenes ask for by name. Frames matter more than pictures: a stop halts
// the timeline, and the cue on the same frame announces that the entry or the exit has finished.
std::vector<ClipDefinition> library() {
    auto [a, aBg] = TestClip::areaScene("AssetRoomA", 2, {"nextBtn", "leftBtn", "hiddenBtn"});
    // The man is taken from a throwaway clip so that he is a Clip child, unlike the arrows named
    // in the list above; the hiding test depends on that difference. He has to be added before the
    // return statement copies aBg.
    aBg.children.push_back(
        TestClip("x", 1).child(ChildKind::Clip, "man", {400, 100, 50, 120}).build().children[0]);
    auto [b, bBg] = TestClip::areaScene("AssetRoomB", 1, {"backBtn"});
    // Both language buttons are present from frame 1, so a tap before the stop at frame 35 lands
    // on a real button and tests the waiting, not a missing target.
    ClipDefinition load = TestClip("AssetLoadScene", 56)
                              .stop(35)
                              .cue(35, "FINISHED_INTRO")
                              .label("OUTRO", 36)
                              .stop(56)
                              .cue(56, "FINISHED_OUTRO")
                              .button("cnBtn", {100, 300, 80, 40})
                              .button("enBtn", {300, 300, 80, 40})
                              .build();
    ClipDefinition start = TestClip("AssetStartScene", 137)
                               .stop(1)
                               .label("INTRO", 2)
                               .stop(112)
                               .cue(112, "FINISHED_INTRO")
                               .label("OUTRO", 113)
                               .stop(137)
                               .cue(137, "FINISHED_OUTRO")
                               .child(ChildKind::Clip, "title", {0, 0, 600, 100}, "AssetTitle")
                               .build();
    // One frame per language, which lets a test read the chosen language from the title's current
    // frame.
    ClipDefinition title = TestClip("AssetTitle", 2).stop(1).label("cn", 1).label("en", 2).build();
    ClipDefinition doorway = TestClip("AssetDoorway", 4)
                                 .stop(1)
                                 .label("INTRO", 2)
                                 .stop(2)
                                 .cue(2, "FINISHED_INTRO")
                                 .label("OUTRO", 3)
                                 .stop(4)
                                 .cue(4, "FINISHED_OUTRO")
                                 .build();
    return {a, aBg, b, bBg, load, start, title, doorway};
}

class SceneSwitch : public ::testing::Test {
protected:
    // The platform has to exist first, so it is built in the initializer list before the shared
    // game state is cleared and the scene stage is attached.
    SceneSwitch() : tp(library()) {
        Main::shutDown();
        sceneStage = std::make_shared<Container>();
        tp.stage().addChild(sceneStage);
    }
    // Runs while tp and sceneStage still exist, because members are destroyed after the destructor
    // body.
    ~SceneSwitch() override { Main::shutDown(); }

    // Puts a scene up as the shell does with the first screen, and lets its entry finish.
    template <typename T>
    std::shared_ptr<T> show(const std::string& entry = "1") {
        auto scene = std::make_shared<T>();
        sceneStage->addChild(scene);
        scene->playIntro(entry);
        // An entry needs nine ticks, from its label frame to its end, for example 2 to 11. The
        // other three leave a five-tick arrow pop-in unfinished, at an alpha of about 0.6.
        tp.ticks(12);
        return scene;
    }
    // Presses and releases on one point through the stage, so the tap passes the same hit testing
    // and input blocking as a player's. The target needs a place on the stage, since its centre is
    // taken in stage coordinates.
    void tap(DisplayObject& o) {
        Point c = o.stageBounds().center();
        tp.stage().pointerDown(c);
        tp.stage().pointerUp(c);
    }
    // Gives null for an item that was removed at set-up, so tests dereference the result just for
    // items known to be present.
    DisplayObject* hotspot(Scene& s, const char* name) { return s.getDisplayItem(name); }

    TestPlatform tp;
    std::shared_ptr<Container> sceneStage;
};

}  // namespace

TEST_F(SceneSwitch, FollowsTheSwitchTimelineExactly) {
    auto a = show<RoomA>();
    ASSERT_TRUE(a->mouseChildren());
    auto b = std::make_shared<RoomB>();
    SceneManager::getInstance().switchScene(a, b, "1", "1");

    EXPECT_EQ(SceneManager::getInstance().currentSceneId(), "RoomB")
        << "names the destination at once";
    EXPECT_FALSE(a->mouseChildren()) << "no input during the exit";
    EXPECT_EQ(a->mainMovie()->currentFrame(), 12);
    // Eight ticks from frame 12 reach frame 20, the last one before the exit's end.
    tp.ticks(8);
    EXPECT_TRUE(a->onStage()) << "the exit ends at frame 21, nine frames after its label";
    tp.ticks(1);
    EXPECT_FALSE(a->onStage());
    EXPECT_FALSE(b->onStage());
    EXPECT_EQ(sceneStage->numChildren(), 0u) << "the stage stays empty for the pause";

    // Splitting the pause into 99 and 1 ms pins its length to 100 ms from both sides.
    tp.ms(99);
    EXPECT_FALSE(b->onStage());
    tp.ms(1);
    ASSERT_TRUE(b->onStage());
    EXPECT_FALSE(b->mouseChildren());
    EXPECT_FALSE(hotspot(*b, "backBtn")->visible()) << "buttons hide while the scene enters";
    EXPECT_TRUE(SceneManager::getInstance().switching());
    // The pause ends on a tick's instant: that tick has run, so the entry shows its label frame
    // until the next one.
    EXPECT_EQ(b->mainMovie()->currentFrame(), 2);

    // Frame 2 plus eight ticks is frame 10, so input is still blocked; the ninth tick reaches
    // frame 11 and opens the scene.
    tp.ticks(8);
    EXPECT_FALSE(b->mouseChildren());
    tp.ticks(1);
    EXPECT_TRUE(b->mouseChildren()) << "the entry has ended at frame 11";
    DisplayObject* arrow = hotspot(*b, "backBtn");
    EXPECT_TRUE(arrow->visible());
    EXPECT_FLOAT_EQ(arrow->alpha(), 0.0f) << "arrows pop in from nothing";
    EXPECT_FALSE(SceneManager::getInstance().switching());
    tp.ticks(4);
    EXPECT_LT(arrow->alpha(), 1.0f);
    tp.ticks(1);
    EXPECT_FLOAT_EQ(arrow->alpha(), 1.0f) << "fully shown after five ticks";
}

TEST_F(SceneSwitch, HotspotsTakeTapsOnlyOnceTheEntryHasEnded) {
    auto a = std::make_shared<RoomA>();
    sceneStage->addChild(a);
    a->playIntro("2");  // the second pair: entry from frame 22 to 31
    tp.ticks(8);
    tap(*hotspot(*a, "nextBtn"));
    EXPECT_EQ(a->nextTaps, 0);
    tp.ticks(1);
    tap(*hotspot(*a, "nextBtn"));
    EXPECT_EQ(a->nextTaps, 1);
}

TEST_F(SceneSwitch, ExitWithoutItsLabelPlaysOnFromFrameSeventeen) {
    auto a = show<RoomA>();
    auto b = std::make_shared<RoomB>();
    SceneManager::getInstance().switchScene(a, b, "", "1");  // the clip has no plain "OUTRO"
    // With no label to jump to, the exit starts at frame 17 and runs on to the stop at 21: three
    // ticks reach frame 20 and the fourth ends it.
    EXPECT_EQ(a->mainMovie()->currentFrame(), 17);
    tp.ticks(3);
    EXPECT_TRUE(a->onStage());
    tp.ticks(1);
    EXPECT_FALSE(a->onStage()) << "frame 21 ends the first exit segment";
    tp.ms(100);
    EXPECT_TRUE(b->onStage());
}

TEST_F(SceneSwitch, LeavingTheLoadingScreenOrTheIntroductionHasNoPause) {
    auto load = std::make_shared<LoadScene>();
    sceneStage->addChild(load);
    // From frame 1, 33 ticks reach frame 34, where the tap has no effect. One more tick reaches
    // the stop at 35, and the same tap then starts the switch.
    tp.ticks(33);
    tap(*load->getBtn("enBtn"));
    EXPECT_FALSE(SceneManager::getInstance().inScene()) << "the language buttons wait for frame 35";
    tp.ticks(1);
    tap(*load->getBtn("enBtn"));
    // The destination is already reported here, although the loading screen still has its exit to
    // play.
    auto* start = SceneManager::getInstance().inScene();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->id(), "StartScene");
    EXPECT_EQ(GameStatus::getInstance().language, "en");
    EXPECT_EQ(start->getClip("title")->currentFrame(), 2) << "the English title";
    tp.ticks(21);  // frames 36..56
    EXPECT_FALSE(load->onStage());
    EXPECT_TRUE(start->onStage()) << "no pause after the loading screen";

    SceneManager::reset();  // the title's entry is still under way; the second part starts anew
    auto intro = show<Introduction>();
    auto b = std::make_shared<RoomB>();
    SceneManager::getInstance().switchScene(intro, b, "", "1");
    // No time is added after the fourth tick, so the next scene has to arrive on the very tick
    // that removes the introduction.
    tp.ticks(4);  // frame 17 to 21
    EXPECT_FALSE(intro->onStage());
    EXPECT_TRUE(b->onStage()) << "no pause after the introduction";
}

TEST_F(SceneSwitch, HiddenHotspotsStayGoneAndOnlyButtonsHide) {
    auto a = show<RoomA>();
    EXPECT_EQ(hotspot(*a, "hiddenBtn"), nullptr) << "hidden at set-up: taken out of the picture";
    a->hideArrows();
    EXPECT_FALSE(hotspot(*a, "nextBtn")->visible());
    EXPECT_TRUE(hotspot(*a, "man")->visible()) << "people and things are clips and stay";
    a->showArrows();
    EXPECT_TRUE(hotspot(*a, "nextBtn")->visible());
    EXPECT_EQ(hotspot(*a, "hiddenBtn"), nullptr);
}

TEST_F(SceneSwitch, LeavingReleasesEveryTapListenerAndTheClip) {
    auto a = show<RoomA>();
    // A strong handle keeps the arrow alive after the scene lets go of it, so its listeners can
    // still be asked about. The clip is held weakly, as a strong handle would keep it from
    // expiring.
    std::shared_ptr<DisplayObject> next = hotspot(*a, "nextBtn")->shared_from_this();
    std::weak_ptr<Clip> clip = a->mainMovie()->sharedAs<Clip>();
    EXPECT_TRUE(next->hasEventListener(PointerEvent::TAP));
    SceneManager::getInstance().switchScene(a, std::make_shared<RoomB>(), "1", "1");
    tp.ticks(9);
    EXPECT_FALSE(next->hasEventListener(PointerEvent::TAP));
    EXPECT_EQ(a->mainMovie(), nullptr);
    // The test's own handle goes first, so that what is measured next is whether the game still
    // holds the clip.
    next.reset();
    EXPECT_TRUE(clip.expired());
}

TEST_F(SceneSwitch, EntryEndingOnItsLabelFrameFinishesTheSwitch) {
    auto a = show<RoomA>();
    auto door = std::make_shared<Doorway>();
    SceneManager::getInstance().switchScene(a, door, "1", "");
    // Nine ticks play the exit and 100 ms the pause. No tick follows for the entry, so the switch
    // has to finish within the call that starts it.
    tp.ticks(9);
    tp.ms(100);
    ASSERT_TRUE(door->onStage());
    EXPECT_FALSE(SceneManager::getInstance().switching()) << "the entry ended as it began";
    EXPECT_TRUE(door->mouseChildren());
}

TEST_F(SceneSwitch, SwitchAskedForDuringASwitchIsRefusedAndTheFirstEndsOnTheStage) {
    SceneManager& manager = SceneManager::getInstance();
    auto a = show<RoomA>();
    // The scene was put up by show without the manager, which therefore knows of no current scene.
    EXPECT_FALSE(manager.switchDirect(std::make_shared<RoomB>()))
        << "before any switch there is no current scene to leave";
    EXPECT_TRUE(a->onStage());

    auto b = std::make_shared<RoomB>();
    ASSERT_TRUE(manager.switchScene(a, b, "1", "1"));
    EXPECT_FALSE(manager.switchScene(a, std::make_shared<RoomB>())) << "during the exit";
    tp.ticks(9);
    ASSERT_EQ(sceneStage->numChildren(), 0u) << "the pause has begun";
    EXPECT_FALSE(manager.switchDirect(std::make_shared<RoomA>())) << "during the pause";
    EXPECT_FALSE(manager.switchScene(a, std::make_shared<RoomA>()));
    tp.ms(100);
    ASSERT_TRUE(b->onStage()) << "the pause was not cut short";
    EXPECT_FALSE(manager.switchDirect(std::make_shared<RoomA>())) << "during the entry";
    // One tick more than the nine that the entry needs.
    tp.ticks(10);
    EXPECT_FALSE(manager.switching());
    ASSERT_EQ(sceneStage->numChildren(), 1u);
    EXPECT_EQ(sceneStage->childAt(0), b.get());
    EXPECT_EQ(manager.currentSceneId(), "RoomB");

    auto again = std::make_shared<RoomA>();
    // No scene to leave is passed: the manager starts from RoomB, which the finished switch made
    // current.
    EXPECT_TRUE(manager.switchDirect(again, "1", "1")) << "once it has ended, the next may start";
    tp.ticks(9);
    tp.ms(100);
    EXPECT_TRUE(again->onStage());
}

TEST_F(SceneSwitch, ArrowsShownAgainWhilePoppingInStartOverAndAreNotDoubled) {
    auto a = show<RoomA>();
    DisplayObject* arrow = hotspot(*a, "nextBtn");
    // The pop-in begun by the entry is still running here, so this call already restarts one. Each
    // tick adds 0.2, giving 0.4 after two.
    a->showArrows();
    tp.ticks(2);
    EXPECT_NEAR(arrow->alpha(), 0.4f, 1e-4);
    a->showArrows();
    EXPECT_FLOAT_EQ(arrow->alpha(), 0.0f);
    // Two handlers left running together would add 0.4 on this tick instead of 0.2.
    tp.ticks(1);
    EXPECT_NEAR(arrow->alpha(), 0.2f, 1e-4) << "one pop-in, one step per tick";
    tp.ticks(4);
    EXPECT_FLOAT_EQ(arrow->alpha(), 1.0f);
    EXPECT_FALSE(arrow->hasEventListener(Event::ENTER_FRAME)) << "the pop-in has gone";
}

// The area is taken from the place's id, and the bridge also depends on the section: sections 0
// and 3 give "bridge", section 4 gives "task". The house and the map keep their music in section
// 4.
TEST_F(SceneSwitch, EnteringAPlaceCrossFadesToItsAreaMusic) {
    struct Case {
        const char* id;
        double section;
        const char* music;
    };
    const Case cases[] = {
        {"Hospital10_3_0", 0, "hospital"}, {"Office08_1", 0, "office"}, {"House02", 0, "house"},
        {"House02", 4, "house"},           {"Bridge01", 0, "bridge"},   {"Bridge01", 3, "bridge"},
        {"Bridge01", 4, "task"},           {"map", 0, "start"},         {"map", 4, "start"},
    };
    for (const Case& c : cases) {
        GameStatus::getInstance().set("section", c.section);
        // Starting each case from a known id keeps the result of the previous one from passing for
        // this one.
        SoundManager::getInstance().currentId = "start";
        auto place = std::make_shared<Place>(c.id);
        sceneStage->addChild(place);
        place->playIntro("1");
        tp.ticks(12);
        EXPECT_EQ(SoundManager::getInstance().currentId, c.music) << c.id << " in " << c.section;
        // Clears the stage so that the next place enters alone.
        sceneStage->removeChildren();
    }
    // Re-entering the area whose music plays keeps it.
    auto first = std::make_shared<Place>("House01");
    sceneStage->addChild(first);
    first->playIntro("1");
    tp.ticks(12);
    auto next = std::make_shared<Place>("House03");
    // Goes through a full switch, unlike the table above: nine ticks of exit, the pause, then the
    // entry.
    SceneManager::getInstance().switchScene(first, next, "1", "1");
    tp.ticks(9);
    tp.ms(100);
    tp.ticks(10);
    EXPECT_EQ(SoundManager::getInstance().currentId, "house");
}
