#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfirmPanel.h"
#include "Main.h"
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
    Screens() : tp(TestPlatform::withGameAssets()) {}
    ~Screens() override { Main::shutDown(); }
    void start() {
        root = std::make_shared<Main>();
        tp->stage().addChild(root);
    }
    void tap(DisplayObject& o) {
        Point c = o.stageBounds().center();
        tp->stage().pointerDown(c);
        tp->stage().pointerUp(c);
    }
    // From the loading screen to the title screen, its entry done.
    StartScene& title() {
        tp->ms(1500);
        auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
        engine::Button* en = load ? load->getBtn("enBtn") : nullptr;
        if (!en) ADD_FAILURE() << "no loading screen with its language buttons";
        if (en) tap(*en);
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
    EXPECT_EQ(first.continueBtn()->mainMovie()->currentLabel(), "DISABLE") << "nothing saved yet";
    EXPECT_EQ(first.continueBtn()->linkLabel(), "Continue Game");
    EXPECT_EQ(first.exitBtn()->mainMovie()->currentLabel(), "UP")
        << "the desktop can close the program";
    EXPECT_EQ(first.getClip("title")->currentLabel(), "en");
    EXPECT_EQ(SoundManager::getInstance().currentId, "start");

    SaveAndLoadManager::saveGame();
    SceneManager::getInstance().switchScene(first.sharedAs<Scene>(),
                                            std::make_shared<StartScene>());
    tp->ms(6000);
    auto* second = dynamic_cast<StartScene*>(SceneManager::getInstance().inScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->continueBtn()->mainMovie()->currentLabel(), "UP");
}

TEST_F(Screens, WithoutAnApplicationObjectExitIsOfferedNowhere) {
    tp->platform().application().setInstalledApp(false);
    start();
    StartScene& scene = title();
    EXPECT_EQ(scene.exitBtn()->mainMovie()->currentLabel(), "DISABLE");
    EXPECT_EQ(scene.getClip("power")->currentFrame(), 1);
    EXPECT_TRUE(tp->platform().application().sendKey(KeyEvent::Key::Back))
        << "the key is not caught";
    MobileEventManager::getInstance().readyExitApp();
    EXPECT_EQ(MobileEventManager::getInstance().confirmPanel(), nullptr);
}

TEST_F(Screens, BackAsksOnceAndConfirmingEndsTheProgram) {
    start();
    title();
    Application& app = tp->platform().application();
    EXPECT_FALSE(app.sendKey(KeyEvent::Key::Back)) << "the default action is suppressed";
    ConfirmPanel* dialog = MobileEventManager::getInstance().confirmPanel();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), &tp->platform().stage()) << "above the root";
    app.sendKey(KeyEvent::Key::Back);
    EXPECT_EQ(MobileEventManager::getInstance().confirmPanel(), dialog) << "no second dialog";
    tp->ticks(12);
    tap(*dialog->cancleBtn());
    tp->ticks(4);
    EXPECT_EQ(MobileEventManager::getInstance().confirmPanel(), nullptr);
    EXPECT_FALSE(app.exitRequested());
    app.sendKey(KeyEvent::Key::Home);
    dialog = MobileEventManager::getInstance().confirmPanel();
    ASSERT_NE(dialog, nullptr);
    tp->ticks(12);
    tap(*dialog->confirmBtn());
    EXPECT_TRUE(app.exitRequested());
}

TEST_F(Screens, BackgroundFadesTheMasterVolumeOutAndBackFromWhereItGot) {
    start();
    tp->ms(3000);
    SoundItem* master = SoundManager::getInstance().getSoundById("application");
    ASSERT_NE(master, nullptr);
    EXPECT_DOUBLE_EQ(master->ownST, 1) << "the game fades in at start";
    Application& app = tp->platform().application();
    app.dispatch(Application::DEACTIVATE);
    tp->ms(1000);
    double low = master->ownST;
    EXPECT_NEAR(low, 0.5, 0.02);
    app.dispatch(Application::ACTIVATE);
    tp->ms(34);
    EXPECT_GT(master->ownST, low) << "rises again from where it had got";
    tp->ms(2000);
    EXPECT_DOUBLE_EQ(master->ownST, 1);
}

TEST_F(Screens, InterruptedSaveLeavesThePreviousOneReadable) {
    start();
    GameStatus::getInstance().set("section", 2);
    SaveAndLoadManager::saveGame();
    for (auto step : {WriteStep::TempWritten, WriteStep::TempSynced, WriteStep::Renamed}) {
        NamedStore& store = tp->platform().store(SaveAndLoadManager::SO_NAME);
        store.setWriteStepHook([step](WriteStep at) {
            return at == step ? StepVerdict::Crash : StepVerdict::Continue;
        });
        GameStatus::getInstance().set("section", 5);
        SaveAndLoadManager::saveGame();
        store.setWriteStepHook({});
        auto reopened =
            NamedStore::open(tp->platform().config().dataDir, SaveAndLoadManager::SO_NAME);
        std::optional<std::string> text = reopened.get("savedata");
        ASSERT_TRUE(text) << "a save stopped at any step leaves a readable one";
        bool old = text->find("&section=2&") != std::string::npos;
        bool fresh = text->find("&section=5&") != std::string::npos;
        EXPECT_TRUE(step == WriteStep::Renamed ? fresh : old);
        // Back to the first save for the next step.
        GameStatus::getInstance().set("section", 2);
        SaveAndLoadManager::saveGame();
    }
}

namespace {

class TalkMovie : public Movie {
public:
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
    for (int k = 0; k < 13; ++k) clip.cue(20 + 20 * k, "UPDATE_SUBTITLE");
    clip.stop(290)
        .cue(290, "MOVIE_COMPLETE")
        .label("OUTRO", 291)
        .stop(292)
        .cue(292, "FINISHED_OUTRO");
    clip.button("skipBtn", {520, 350, 70, 40});
    tp->platform().assets().add(clip.build());
    start();
    GameStatus::getInstance().language = "en";
    auto movie = std::make_shared<TalkMovie>();
    root->sceneStage().removeChildren();
    root->sceneStage().addChild(movie);
    movie->playIntro();
    ASSERT_EQ(movie->subtitles().size(), 13u);
    tap(*movie->skipBtn());
    EXPECT_EQ(movie->nexts, 0) << "the skip button waits for the end of the entry";
    tp->ticks(60);  // frame 62: the third line is showing
    EXPECT_EQ(movie->currentVoiceIndex(), 3);
    EXPECT_NE(TextContentManager::getInstance().currentSubtitle(), nullptr)
        << "the third line is up";
    tap(*movie->skipBtn());
    EXPECT_EQ(movie->nexts, 1);
    EXPECT_FALSE(movie->skipBtn()->visible());
    movie->playOutro();
    tp->ticks(5);
    EXPECT_EQ(movie->currentVoiceIndex(), 3) << "the rest of the body is never played";
    EXPECT_EQ(movie->nexts, 1);
}

TEST_F(Screens, StartUpRunsOnceAndLaysTheLayersInOrder) {
    start();
    ASSERT_EQ(root->numChildren(), 4u);
    EXPECT_EQ(root->childAt(0)->name(), "sceneMask");
    EXPECT_EQ(root->childAt(1), &root->sceneStage());
    EXPECT_EQ(root->childAt(2), &root->itemStage());
    EXPECT_EQ(root->childAt(3), &root->subtitle())
        << "subtitles lie above the item bar and the scene";
    Scene* first = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
    tp->stage().removeChild(root.get());
    tp->stage().addChild(root);
    EXPECT_EQ(root->sceneStage().numChildren(), 1u) << "a second placing does not start again";
    EXPECT_EQ(root->sceneStage().childAt(0), first);
    EXPECT_EQ(root->numChildren(), 4u);
}

TEST_F(Screens, TheLoadingScreenIsSilentAndTheTitleMusicRisesToHalf) {
    start();
    auto& audio = static_cast<SilentAudio&>(tp->platform().audio());
    auto startTrack = audio.find("StartSound");
    ASSERT_TRUE(startTrack);
    tp->ms(1500);
    EXPECT_EQ(audio.audibleLevel(*startTrack), 0) << "the loading screen is silent";
    title();  // the title's entry ended a little while ago
    double rising = SoundManager::getInstance().getSoundById("start")->ownST;
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, 0.5) << "a three-second fade";
    tp->ms(3000);
    EXPECT_DOUBLE_EQ(SoundManager::getInstance().getSoundById("start")->ownST, 0.5);
    EXPECT_DOUBLE_EQ(audio.audibleLevel(*startTrack), 0.5);
}
