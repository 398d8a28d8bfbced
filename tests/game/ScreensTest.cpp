/*
 * Runs the whole game on a simulated platform and checks what a player would meet: title links,
 * leaving the program, volume, saves, cutscenes, subtitles and raw input. A test first arranges
 * the platform, then start() puts the root on the stage, and title() walks on from the loading
 * screen. Time moves only when a test asks for it through ms() or ticks(), so the waits decide
 * which fade or animation has ended. The managers are singletons shared by the tests, which is why
 * the fixture shuts the game down after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConfirmPanel.h"
#include "Main.h"
#include "automation/GameAutomation.h"
#include "constants/Game.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/platform/Application.h"
#include "engine/platform/NamedStore.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/MobileEventManager.h"
#include "managers/SaveAndLoadManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "movies/Movie.h"
#include "navigation/TextLink.h"
#include "scenes/StartScene.h"
#include "support/TestClip.h"
#include "support/TestPlatform.h"
#include "utils/SoundManager.h"

using namespace engine;
using testing_support::TestClip;
using testing_support::TestPlatform;

namespace {

// The whole game put on the stage as the program does, with the game's own assets and texts.
class Screens : public ::testing::Test {
protected:
    // Only the platform exists at this point. A test can still change it, for example add an asset
    // or withdraw the application object, before start() builds the game on it.
    Screens() : tp(TestPlatform::withGameAssets()) {}
    // The destructor body runs before the members are destroyed, so the game shuts down while its
    // platform and root still exist.
    ~Screens() override { Main::shutDown(); }
    // Adding the root to the stage is what sets the game going. The fixture keeps its own share of
    // the root, so a test can take it off the stage and put the same object back.
    void start() {
        root = std::make_shared<Main>();
        tp->stage().addChild(root);
    }
    // Presses and releases at the centre of the object's bounds on the stage. The stage decides
    // who receives the tap, so an object that lies on top can take it instead.
    void tap(DisplayObject& o) {
        Point c = o.stageBounds().center();
        tp->stage().pointerDown(c);
        tp->stage().pointerUp(c);
    }
    // From the loading screen to the title screen, its entry done.
    StartScene& title() {
        // The language buttons need this time before they accept a tap.
        tp->ms(1500);
        auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
        engine::Button* en = load ? load->getBtn("enBtn") : nullptr;
        if (!en) ADD_FAILURE() << "no loading screen with its language buttons";
        if (en) tap(*en);
        // Long enough for the change of scene and the title's own entry, after which the title's
        // links can be read and tapped.
        tp->ms(6000);
        auto* scene = dynamic_cast<StartScene*>(SceneManager::getInstance().inScene());
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    std::unique_ptr<TestPlatform> tp;
    std::shared_ptr<Main> root;
};

}  // namespace

TEST_F(Screens, TitleLinksFollowTheSavedGameAndThePlatform) {
    start();
    StartScene& first = title();
    // A link shows its state as a frame label of its main movie: DISABLE when it cannot be used,
    // UP when it can.
    EXPECT_EQ(first.continueBtn()->mainMovie()->currentLabel(), "DISABLE") << "nothing saved yet";
    EXPECT_EQ(first.continueBtn()->linkLabel(), "Continue Game");
    EXPECT_EQ(first.exitBtn()->mainMovie()->currentLabel(), "UP")
        << "the desktop can close the program";
    EXPECT_EQ(first.getClip("title")->currentLabel(), "en");
    EXPECT_EQ(SoundManager::getInstance().currentId, "start");

    // The save is written before the second title is constructed. The check is made on that new
    // scene, not on the one that was already showing.
    SaveAndLoadManager::saveGame();
    SceneManager::getInstance().switchScene(first.sharedAs<Scene>(),
                                            std::make_shared<StartScene>());
    tp->ms(6000);
    auto* second = dynamic_cast<StartScene*>(SceneManager::getInstance().inScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->continueBtn()->mainMovie()->currentLabel(), "UP");
}

TEST_F(Screens, WithoutAnApplicationObjectExitIsOfferedNowhere) {
    // Withdrawn before start(), so the game never sees an application object during its start-up.
    tp->platform().application().setInstalledApp(false);
    start();
    StartScene& scene = title();
    EXPECT_EQ(scene.exitBtn()->mainMovie()->currentLabel(), "DISABLE");
    EXPECT_EQ(scene.getClip("power")->currentFrame(), 1);
    // sendKey() returns true when nobody suppressed the key's default action. With an application
    // object the same key gives false, as the next test shows.
    EXPECT_TRUE(tp->platform().application().sendKey(KeyEvent::Key::Back))
        << "the key is not caught";
    // Even a direct request to leave opens no dialog here, so the refusal does not depend on the
    // key alone.
    MobileEventManager::getInstance().readyExitApp();
    EXPECT_EQ(MobileEventManager::getInstance().confirmPanel(), nullptr);
}

TEST_F(Screens, BackAsksOnceAndConfirmingEndsTheProgram) {
    start();
    title();
    Application& app = tp->platform().application();
    // False means the game took the key for itself and the platform must not act on it.
    EXPECT_FALSE(app.sendKey(KeyEvent::Key::Back)) << "the default action is suppressed";
    ConfirmPanel* dialog = MobileEventManager::getInstance().confirmPanel();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), &tp->platform().stage()) << "above the root";
    // The second press comes while the dialog is open and must return the very same object, hence
    // the comparison of pointers.
    app.sendKey(KeyEvent::Key::Back);
    EXPECT_EQ(MobileEventManager::getInstance().confirmPanel(), dialog) << "no second dialog";
    // The dialog gets a few ticks after it opens before its button is tapped, and a few more after
    // the tap to disappear.
    tp->ticks(12);
    tap(*dialog->cancleBtn());
    tp->ticks(4);
    EXPECT_EQ(MobileEventManager::getInstance().confirmPanel(), nullptr);
    EXPECT_FALSE(app.exitRequested());
    // Home leads to the same question as Back. The pointer is fetched again because the first
    // dialog was given up when it was cancelled.
    app.sendKey(KeyEvent::Key::Home);
    dialog = MobileEventManager::getInstance().confirmPanel();
    ASSERT_NE(dialog, nullptr);
    tp->ticks(12);
    tap(*dialog->confirmBtn());
    // Read straight after the tap, with no tick between: confirming requests the exit at once.
    EXPECT_TRUE(app.exitRequested());
}

TEST_F(Screens, BackgroundFadesTheMasterVolumeOutAndBackFromWhereItGot) {
    start();
    // Lets the opening fade finish, so that the fade to silence below starts from a level of
    // exactly 1.
    tp->ms(3000);
    SoundItem* master = SoundManager::getInstance().getSoundById("application");
    ASSERT_NE(master, nullptr);
    EXPECT_DOUBLE_EQ(master->ownST, 1) << "the game fades in at start";
    Application& app = tp->platform().application();
    app.dispatch(Application::DEACTIVATE);
    tp->ms(1000);
    double low = master->ownST;
    // The fade takes two seconds, so one second brings the level from 1 to about 0.5. The
    // tolerance allows for the size of a tick.
    EXPECT_NEAR(low, 0.5, 0.02);
    app.dispatch(Application::ACTIVATE);
    // A short wait is enough to tell the two cases apart: a fade restarted from 0 would still be
    // far below the 0.5 reached, while one that continues is just above it.
    tp->ms(34);
    EXPECT_GT(master->ownST, low) << "rises again from where it had got";
    tp->ms(2000);
    EXPECT_DOUBLE_EQ(master->ownST, 1);
}

TEST_F(Screens, InterruptedSaveLeavesThePreviousOneReadable) {
    start();
    // Section 2 marks the good save and section 5 the interrupted one, so the text read back tells
    // which of them survived.
    GameStatus::getInstance().set("section", 2);
    SaveAndLoadManager::saveGame();
    for (auto step : {WriteStep::TempWritten, WriteStep::TempSynced, WriteStep::Renamed}) {
        NamedStore& store = tp->platform().store(SaveAndLoadManager::SO_NAME);
        // The hook is asked at each write step and stops the save only at the step under test.
        // Earlier steps go through normally.
        store.setWriteStepHook([step](WriteStep at) {
            return at == step ? StepVerdict::Crash : StepVerdict::Continue;
        });
        GameStatus::getInstance().set("section", 5);
        SaveAndLoadManager::saveGame();
        // Without this the save that restores section 2 at the end of the loop would be stopped as
        // well.
        store.setWriteStepHook({});
        // A second store is opened on the same directory, so the text comes from what was written
        // there and not from the state of the store that crashed.
        auto reopened =
            NamedStore::open(tp->platform().config().dataDir, SaveAndLoadManager::SO_NAME);
        std::optional<std::string> text = reopened.get("savedata");
        ASSERT_TRUE(text) << "a save stopped at any step leaves a readable one";
        // The ampersands on both sides make the whole field match: section=25 would not pass for
        // section=2.
        bool old = text->find("&section=2&") != std::string::npos;
        bool fresh = text->find("&section=5&") != std::string::npos;
        // The rename is the turning point. Stopped before it, the old save is still in place;
        // stopped just after it, the new one already is.
        EXPECT_TRUE(step == WriteStep::Renamed ? fresh : old);
        // Back to the first save for the next step.
        GameStatus::getInstance().set("section", 2);
        SaveAndLoadManager::saveGame();
    }
}

namespace {

// A cutscene that counts how often it asks to move on, so a test can tell one request from none or
// two.
class TalkMovie : public Movie {
public:
    // The clip is created here by its asset name, so that asset must be in the library before a
    // TalkMovie is constructed.
    TalkMovie() : Movie("intro") { initScene("TalkMovie", createClip("AssetTalkMovie")); }
    int nexts = 0;

protected:
    void next() override {
        Movie::next();
        ++nexts;
    }
};

}  // namespace

TEST_F(Screens, CutsceneShowsALinePerCueAndASkipShowsNoMore) {
    // A cutscene clip with the introduction's lines: entry to 14, a line every 20 frames.
    TestClip clip("AssetTalkMovie", 300);
    clip.stop(1).label("INTRO", 2).cue(14, "FINISHED_INTRO");
    // Thirteen cues at frames 20, 40 and so on up to 20 + 20 * 12 = 260, all before the body stops
    // at 290.
    for (int k = 0; k < 13; ++k) clip.cue(20 + 20 * k, "UPDATE_SUBTITLE");
    clip.stop(290)
        .cue(290, "MOVIE_COMPLETE")
        .label("OUTRO", 291)
        .stop(292)
        .cue(292, "FINISHED_OUTRO");
    clip.button("skipBtn", {520, 350, 70, 40});
    // Added before the movie is made, because its constructor looks the clip up.
    tp->platform().assets().add(clip.build());
    start();
    GameStatus::getInstance().language = "en";
    auto movie = std::make_shared<TalkMovie>();
    // Clears away the loading screen, so the movie is alone on the scene layer and nothing else
    // can take its taps.
    root->sceneStage().removeChildren();
    root->sceneStage().addChild(movie);
    movie->playIntro();
    // The number of subtitles has to match the number of cues in the clip, as each cue brings up
    // the next line.
    ASSERT_EQ(movie->subtitles().size(), 13u);
    // This tap arrives before FINISHED_INTRO at frame 14, so it must have no effect.
    tap(*movie->skipBtn());
    EXPECT_EQ(movie->nexts, 0) << "the skip button waits for the end of the entry";
    tp->ticks(60);  // frame 62: the third line is showing
    // The cues at 20, 40 and 60 have passed and the one at 80 has not, so the index stands at 3.
    EXPECT_EQ(movie->currentVoiceIndex(), 3);
    EXPECT_NE(TextContentManager::getInstance().currentSubtitle(), nullptr)
        << "the third line is up";
    tap(*movie->skipBtn());
    // The skip asks to move on exactly once, and the button then hides so that it cannot be tapped
    // again.
    EXPECT_EQ(movie->nexts, 1);
    EXPECT_FALSE(movie->skipBtn()->visible());
    // The outro starts at frame 291, beyond the remaining cues. Five ticks carry it past its stop
    // at 292, and neither the index nor the count may change on the way.
    movie->playOutro();
    tp->ticks(5);
    EXPECT_EQ(movie->currentVoiceIndex(), 3) << "the rest of the body is never played";
    EXPECT_EQ(movie->nexts, 1);
}

TEST_F(Screens, StartUpRunsOnceAndLaysTheLayersInOrder) {
    start();
    // Children are drawn in order, later ones over earlier ones, so these positions are also the
    // layering on the screen.
    ASSERT_EQ(root->numChildren(), 4u);
    EXPECT_EQ(root->childAt(0)->name(), "sceneMask");
    EXPECT_EQ(root->childAt(1), &root->sceneStage());
    EXPECT_EQ(root->childAt(2), &root->itemStage());
    EXPECT_EQ(root->childAt(3), &root->subtitle())
        << "subtitles lie above the item bar and the scene";
    // Kept to show that the scene is the same object after the root returns, not a new one of the
    // same kind.
    Scene* first = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
    tp->stage().removeChild(root.get());
    tp->stage().addChild(root);
    EXPECT_EQ(root->sceneStage().numChildren(), 1u) << "a second placing does not start again";
    EXPECT_EQ(root->sceneStage().childAt(0), first);
    EXPECT_EQ(root->numChildren(), 4u);
}

TEST_F(Screens, TheLoadingScreenIsSilentAndTheTitleMusicRisesToHalf) {
    start();
    // The cast relies on the test platform using the silent device, which can report the level a
    // listener would hear.
    auto& audio = static_cast<SilentAudio&>(tp->platform().audio());
    auto startTrack = audio.find("StartSound");
    ASSERT_TRUE(startTrack);
    tp->ms(1500);
    EXPECT_EQ(audio.audibleLevel(*startTrack), 0) << "the loading screen is silent";
    title();  // the title's entry ended a little while ago
    // ownST is the track's own level. The audible level also depends on the master volume above
    // it.
    double rising = SoundManager::getInstance().getSoundById("start")->ownST;
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, 0.5) << "a three-second fade";
    // The rest of the three-second fade is certainly over after another three seconds, wherever it
    // stood.
    tp->ms(3000);
    EXPECT_DOUBLE_EQ(SoundManager::getInstance().getSoundById("start")->ownST, 0.5);
    // The master volume is at 1 by now, so the audible level equals the track's own: 1 * 0.5 =
    // 0.5.
    EXPECT_DOUBLE_EQ(audio.audibleLevel(*startTrack), 0.5);
}

TEST_F(Screens, ContinueOverASaveThatCannotBeContinuedLeavesTheTitleAsItWas) {
    start();
    StartScene* scene = &title();
    // In turn: text that is no save, a scene that does not exist, the two opening screens, and a
    // save that names no scene. All but the first carry fields such as section=3, so a save
    // applied in part would show in the checks below.
    const char* saves[] = {
        "not a saved game",
        "&section=3&currentSceneId=Nowhere&currentSceneInId=1&items=watch",
        "&section=3&currentSceneId=LoadScene&currentSceneInId=&items=watch",
        "&section=3&currentSceneId=StartScene&currentSceneInId=&items=watch",
        "&section=3&isDogShown=true&items=watch",
    };
    for (const char* save : saves) {
        // Stored before the next title is built, so that title is the one offering to continue
        // from it.
        tp->platform().store(SaveAndLoadManager::SO_NAME).set("savedata", save);
        SceneManager::getInstance().switchScene(scene->sharedAs<Scene>(),
                                                std::make_shared<StartScene>());
        tp->ms(6000);
        scene = dynamic_cast<StartScene*>(SceneManager::getInstance().inScene());
        ASSERT_NE(scene, nullptr);
        // Only the tap is captured, so the single line counted below is the message about the
        // refused save.
        testing::internal::CaptureStderr();
        tap(*scene->continueBtn()->mainMovie());
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << save << ": " << said;
        EXPECT_NE(said.find("cannot continue"), std::string::npos) << said;
        // Gives a change of scene that was started by mistake the time to show itself.
        tp->ms(1000);
        EXPECT_EQ(SceneManager::getInstance().inScene(), scene) << save;
        EXPECT_TRUE(scene->mouseChildren()) << "the title still takes input: " << save;
        GameStatus& status = GameStatus::getInstance();
        // The checks cover the started flag, a number, a flag and the item bar, since a save that
        // is refused may not leave a trace in any of them.
        EXPECT_FALSE(status.isGameStated) << save;
        EXPECT_EQ(status.number("section"), 0) << "nothing of it applied: " << save;
        EXPECT_FALSE(status.flag("isDogShown")) << save;
        EXPECT_TRUE(ItemManager::getInstance().items().empty()) << save;
    }
}

TEST_F(Screens, SubtitleBackdropEnclosesItsTextOnTheStageAndTapsGoThrough) {
    start();
    tp->ms(1500);  // the language buttons take taps now
    GameStatus::getInstance().language = "en";
    // Six lines make the backdrop tall enough to reach over the language buttons, which the tap
    // below depends on.
    TextContentManager::getInstance().updatePlaneSubtitle(
        "a remark<br>of many<br>lines<br>that covers<br>the buttons<br>below it", false);
    tp->ticks(8);  // slid in
    // The subtitle clip holds a clip named tf, which in turn holds the backdrop bg and the text
    // field, also named tf.
    auto* holder = root->subtitle().childAt(0)
                       ? dynamic_cast<Container*>(root->subtitle().childAt(0))->childAs<Clip>("tf")
                       : nullptr;
    ASSERT_NE(holder, nullptr);
    Rect backdrop = holder->childByName("bg")->stageBounds();
    Rect text = holder->childByName("tf")->stageBounds();
    EXPECT_GE(backdrop.y, 0);
    EXPECT_NEAR(backdrop.y + backdrop.h, Game::STAGE_HEIGHT, 0.01) << "down to the bottom edge";
    EXPECT_LE(backdrop.y, text.y) << "over the text";
    EXPECT_GE(backdrop.y + backdrop.h, text.y + text.h) << "under the text";

    auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
    ASSERT_NE(load, nullptr);
    Button* en = load->getBtn("enBtn");
    // Without this overlap the tap would reach the button anyway and prove nothing about passing
    // through the subtitle.
    ASSERT_TRUE(backdrop.contains(en->stageBounds().center())) << "the remark lies over the button";
    tap(*en);
    ASSERT_NE(SceneManager::getInstance().inScene(), nullptr) << "the tap went through the remark";
    EXPECT_EQ(SceneManager::getInstance().inScene()->id(), "StartScene");
}

TEST_F(Screens, WholeStageInputIsHeardThroughTheRootWhileItIsOnTheStage) {
    // There is no whole-stage input until the root is on the stage.
    EXPECT_EQ(Main::stageInput(), nullptr);
    start();
    EventDispatcher* input = Main::stageInput();
    ASSERT_NE(input, nullptr);
    std::vector<std::string> heard;
    for (std::string_view type :
         {PointerEvent::DOWN, PointerEvent::MOVE, PointerEvent::UP, PointerEvent::TAP}) {
        // The ASSERT leaves only this listener, not the test. Each event is noted as its type and
        // whole x, which fixes both the order and the place.
        input->addEventListener(type, [&heard](Event& e) {
            auto* pointer = dynamic_cast<PointerEvent*>(&e);
            ASSERT_NE(pointer, nullptr);
            heard.push_back(e.type() + " " + std::to_string(int(pointer->stagePoint().x)));
        });
    }
    tp->ms(1500);
    auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
    ASSERT_NE(load, nullptr);
    Point onButton = load->getBtn("enBtn")->stageBounds().center();
    // A point outside the stage hits no object, yet the root's input still has to hear of it.
    tp->stage().pointerMove({-20, -20});  // on nothing at all
    tp->stage().pointerDown(onButton);
    tp->stage().pointerUp(onButton);
    std::string x = std::to_string(int(onButton.x));
    // A press and a release at the same point give a tap as well, and it comes after the release.
    EXPECT_EQ(heard, (std::vector<std::string>{"pointerMove -20", "pointerDown " + x,
                                               "pointerUp " + x, "tap " + x}));

    tp->stage().removeChild(root.get());
    EXPECT_EQ(Main::stageInput(), nullptr) << "no root on the stage, no whole-stage input";
    heard.clear();
    tp->stage().pointerDown({10, 10});
    EXPECT_TRUE(heard.empty());
    tp->stage().addChild(root);
    // The same dispatcher comes back with the root, not a new one.
    EXPECT_EQ(Main::stageInput(), input);
}

TEST_F(Screens, DriverSetsKnownFieldsByTheirTypeAndRefusesOthers) {
    start();
    GameAutomation driver(*root);
    struct Case {
        std::vector<std::string> args;
        const char* failure;  // null: it is set
    };
    // The type a field already has decides how its text is read: 123456 stays text for pswdOnCard,
    // while a single word becomes a list of one for medicineArray. The last four cases give an
    // unknown field or a value of the wrong type, and each must name its own reason.
    const Case cases[] = {
        {{"section", "3"}, nullptr},
        {{"pswdOnCard", "123456"}, nullptr},
        {{"medicineArray", "gancao"}, nullptr},
        {{"isGameStated", "true"}, nullptr},
        {{"isFoo", "true"}, "the game state has no field isFoo"},
        {{"section", "three"}, "section is a number; \"three\" is not one"},
        {{"isDogShown", "5"}, "isDogShown is a flag; \"5\" is not one"},
        {{"rgbColorAlphas", "1,x,1"}, "rgbColorAlphas is a list of numbers; \"1,x,1\" is not one"},
    };
    // `set` plays nothing, so it is given steps that refuse to play.
    struct NoSteps : engine::ScriptSteps {
        engine::Result<bool> tap(const std::string&) override { return engine::Error{"no taps"}; }
        engine::Result<bool> wait(double) override { return engine::Error{"no waits"}; }
        void tick() override {}
        void pointerDown(engine::Point) override {}
        void pointerMove(engine::Point) override {}
        void pointerUp(engine::Point) override {}
    } steps;
    for (const Case& c : cases) {
        engine::Result<bool> done = driver.command("set", c.args, steps);
        if (!c.failure) {
            EXPECT_TRUE(done) << c.args[0];
        } else {
            ASSERT_FALSE(done) << c.args[0];
            EXPECT_EQ(done.error().message, c.failure);
        }
    }
    GameStatus& status = GameStatus::getInstance();
    // The refused "three" came after the accepted "3", so a value of 3 here also shows that a
    // refusal leaves the field as it was.
    EXPECT_EQ(status.number("section"), 3);
    EXPECT_EQ(status.text("pswdOnCard"), "123456") << "a code stays the text it is";
    EXPECT_EQ(status.get("medicineArray")->list().size(), 1u) << "a list, even of one";
    EXPECT_TRUE(status.isGameStated);
    EXPECT_FALSE(status.flag("isDogShown"));
}
