/*
 * Runs the score board and the submission screen against an HTTP server on the loopback address,
 * with the real game assets. The fixture points ScoreSettings at that server; a test then sets the
 * server's answers, opens a screen through a scene switch and lets game time pass with run, which
 * waits for pending answers. A request first fetches the configuration, which names the addresses
 * for the list and for saving. Server handlers run on other threads, so the texts they share with
 * the tests are guarded by a mutex or kept atomic. Answers have to be arranged before the request
 * that should see them.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Main.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SaveAndLoadManager.h"
#include "managers/SceneManager.h"
#include "managers/ScoreSettings.h"
#include "managers/ServerManager.h"
#include "movies/general/ScoreListMovie.h"
#include "movies/general/SubmitMovie.h"
#include "navigation/TextLink.h"
#include "scores/ScoreSeal.h"
#include "support/TestPlatform.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::TestPlatform;

namespace {

// Shared by both ends: the game gets it through ScoreSettings and the service opens submissions
// with it. If the two differed, the service would answer BAD and record nothing.
constexpr const char* kKey = "t3stk3y!";

/// A stand-in for the score service and its web site on a free loopback port, answering as a
/// test tells it to.
class FakeService {
public:
    // The order matters: handlers are registered before listening starts, and the port is bound
    // before the thread runs and before the configuration is written, because host() puts the port
    // into every address.
    FakeService() {
        // Sends small answers at once instead of letting the system hold them back to fill a
        // packet.
        server_.set_tcp_nodelay(true);
        server_.Get("/corvane/configuration_6stones.xml",
                    [this](const httplib::Request&, httplib::Response& r) {
                        answer(r, configuration, configurationDelay);
                    });
        server_.Post("/corvane/index.php", [this](const httplib::Request&, httplib::Response& r) {
            // Counted for failing answers too, which lets the retry test tell how often the board
            // asked.
            ++listRequests;
            answer(r, list, 0ms);
        });
        server_.Post("/corvane/saveScore.php",
                     [this](const httplib::Request& q, httplib::Response& r) {
                         std::lock_guard lock(mutex_);
                         // Unsealing here checks the game's sealing from end to end: fields are
                         // recorded only if the data opens with the shared key. Otherwise the
                         // earlier value of submitted stays and the answer is BAD.
                         auto opened = ScoreSeal::open(q.get_param_value("data"), kKey);
                         if (opened) submitted = opened.value();
                         r.set_content(opened ? saveAnswer : "<r status=\"BAD\"/>", "text/xml");
                     });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        setConfiguration("");
    }
    // Stopping makes the listening call return so that the join can end; destroying a thread that
    // was not joined would terminate the program.
    ~FakeService() {
        server_.stop();
        thread_.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Writes the addresses as attributes and puts extra inside the root element unescaped. A test
    // can thus add a notice, or break the whole document with an unclosed tag.
    void setConfiguration(const std::string& extra, const char* listPath = "/corvane/index.php") {
        std::lock_guard lock(mutex_);
        configuration = "<c scoreList=\"" + host() + listPath + "\" saveUrl=\"" + host() +
                        "/corvane/saveScore.php\" trackingUrl=\"" + host() + "/t\">" + extra +
                        "</c>";
    }
    void setList(std::string body) {
        std::lock_guard lock(mutex_);
        list = std::move(body);
    }

    std::string configuration;
    std::chrono::milliseconds configurationDelay{0};
    std::string list = "<scores status=\"OK\" total=\"0\"/>";
    std::string saveAnswer = "<r status=\"OK\"/>";
    // Empty until a submission has been opened, so a test can also prove that nothing was sent.
    std::optional<ScoreFields> submitted;
    std::atomic<int> listRequests{0};

private:
    // Takes the body by reference and copies it under the lock, since a test may replace it
    // meanwhile. The delay comes after the lock is released, so a slow answer does not block the
    // setters.
    void answer(httplib::Response& r, const std::string& body, std::chrono::milliseconds delay) {
        std::string copy;
        {
            std::lock_guard lock(mutex_);
            copy = body;
        }
        if (delay > 0ms) std::this_thread::sleep_for(delay);
        r.set_content(copy, "text/xml");
    }

    std::mutex mutex_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Builds one row of the list. The name goes in as raw XML, so a caller who wants markup characters
// in it has to escape them, as in "&lt;b&gt;x".
std::string entry(const std::string& name, int time, const std::string& stones) {
    return "<s time=\"" + std::to_string(time) + "\" stones=\"" + stones + "\"><name>" + name +
           "</name></s>";
}

// The member order carries meaning: service is built first, as the settings need its port, and
// destroyed last, after the game and the platform that talk to it.
class ScoreScreens : public ::testing::Test {
protected:
    ScoreScreens()
        : tp(TestPlatform::withGameAssets(1, [](PlatformConfig& c) {
              c.touch = true;
              // Tight limits let the table of troubles trip them quickly: a 1500 ms delay for the
              // time-out, and a body of more than 5000 characters against 4096.
              c.network = HttpLimits{1, 0.5, 4096};
          })) {
        ScoreSettings settings;
        settings.host = service.host();
        settings.key = kKey;
        ScoreSettings::use(settings);
    }
    ~ScoreScreens() override { Main::shutDown(); }

    // Game time passes; while a request is out, real time waits for its answer first.
    void run(double ms) {
        for (double t = 0; t < ms; t += 1000.0 / 30) {
            if (tp->platform().networkBusy()) tp->platform().http().waitForAnswer(2s);
            tp->ticks(1);
        }
    }
    template <typename T>
    T& open() {
        root = std::make_shared<Main>();
        tp->stage().addChild(root);
        tp->ms(1500);
        GameStatus::getInstance().language = "en";
        auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
        auto screen = std::make_shared<T>();
        SceneManager::getInstance().switchScene(load->sharedAs<Scene>(), screen);
        run(3000);
        // The local pointer ends here; the reference stays good because the running game now holds
        // the screen.
        return *screen;
    }
    // Follows child names separated by slashes, such as "page0/name0/timeText", and reads the
    // field at the end. A missing step gives a text naming the path, so a comparison fails with a
    // readable message instead of a crash.
    static std::string text(DisplayObject* parent, const std::string& path) {
        DisplayObject* at = parent;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            std::size_t slash = path.find('/', start);
            auto* c = dynamic_cast<Container*>(at);
            // For the last name slash is npos, and the huge count that results makes substr take
            // the rest of the path.
            at = c ? c->childByName(path.substr(start, slash - start)) : nullptr;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        auto* field = dynamic_cast<TextField*>(at);
        return field ? field->text() : "<no field " + path + ">";
    }
    // False for a missing parent or child as well as for a hidden one, so a negative check does
    // not tell the two apart. It reads the child's own flag and not those of its ancestors.
    static bool shown(Container* parent, const std::string& name) {
        DisplayObject* child = parent ? parent->childByName(name) : nullptr;
        return child && child->visible();
    }
    void tap(DisplayObject& o) {
        Point c = o.stageBounds().center();
        tp->stage().pointerDown(c);
        tp->stage().pointerUp(c);
    }

    FakeService service;
    std::unique_ptr<TestPlatform> tp;
    std::shared_ptr<Main> root;
};

}  // namespace

TEST_F(ScoreScreens, BoardSortsByStonesThenTimeFiveRowsToAPage) {
    service.setConfiguration("<info><cn>中文</cn><en>Server <b>news</b></en></info>");
    // The entries come unsorted, and the total of 42 differs from the six rows sent, which shows
    // that the title uses the total and the pages use the rows. Six rows at five to a page make
    // two pages.
    service.setList("<scores status=\"OK\" total=\"42\">" + entry("few", 10, "0000001") +
                    entry("slow", 900, "1111111") + entry("two", 50, "11") +
                    entry("fast", 300, "1111111") + entry("mid", 400, "0111111") +
                    entry("&lt;b&gt;x", 5, "0000000") + "</scores>");
    ScoreListMovie& board = open<ScoreListMovie>();
    ASSERT_NE(board.list(), nullptr);
    EXPECT_FALSE(board.busy());
    EXPECT_EQ(board.pageCount(), 2);
    Container* list = board.list();
    // Seven stones beat six, then two, then one. "fast" and "slow" both have seven, so the shorter
    // time of 300 comes before 900.
    const char* order[] = {"fast", "slow", "mid", "two", "few"};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(text(list, "page0/name" + std::to_string(s) + "/nameText"), order[s]);
    }
    EXPECT_EQ(text(list, "page0/name0/timeText"), "00:05:00");
    auto* first = dynamic_cast<Container*>(
        dynamic_cast<Container*>(list->childByName("page0"))->childByName("name0"));
    // The winner gets a medal in place of a number; the row in fourth place shows its number.
    EXPECT_FALSE(shown(first, "rankText"));
    EXPECT_EQ(first->childAs<Clip>("medal")->currentFrame(), 2);
    auto* fourth = dynamic_cast<Container*>(
        dynamic_cast<Container*>(list->childByName("page0"))->childByName("name3"));
    EXPECT_TRUE(shown(fourth, "rankText"));
    EXPECT_EQ(text(fourth, "rankText"), "4");
    // A short stone text is filled with zeros on the left, so just the last two of the seven
    // marks, s5 and s6, are visible.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shown(fourth, "s" + std::to_string(i)), i >= 5) << "\"11\" reads as 0000011";

    auto* second = dynamic_cast<Container*>(list->childByName("page1"));
    EXPECT_EQ(text(second, "name0/rankText"), "6");
    EXPECT_EQ(text(second, "name0/nameText"), "<b>x") << "names are plain text";
    // The sixth entry fills the first row of the second page, and its four unused rows have to
    // stay hidden.
    for (int s = 1; s < 5; ++s) EXPECT_FALSE(shown(second, "name" + std::to_string(s)));

    EXPECT_EQ(text(board.getClip("container"), "titleText/panel/tf"),
              "42 players have finished the game!");
    EXPECT_TRUE(shown(board.mainMovie(), "board"));
    EXPECT_EQ(text(board.getClip("board"), "infoText"), "Server news");
    EXPECT_FALSE(shown(board.mainMovie(), "leftBtn"));
    EXPECT_TRUE(shown(board.mainMovie(), "rightBtn"));
    tap(*board.getBtn("rightBtn"));
    run(1000);
    EXPECT_EQ(board.targetPage(), 1);
    // The list rests at 300 on the first page and a page is 600 wide, so the second page puts it
    // at -300.
    EXPECT_NEAR(list->x(), -300, 1);
    EXPECT_TRUE(shown(board.mainMovie(), "leftBtn"));
    EXPECT_FALSE(shown(board.mainMovie(), "rightBtn"));
}

TEST_F(ScoreScreens, EmptyBoardHasNoPageAndNoArrows) {
    ScoreListMovie& board = open<ScoreListMovie>();
    ASSERT_NE(board.list(), nullptr);
    EXPECT_EQ(board.pageCount(), 0);
    EXPECT_EQ(text(board.getClip("container"), "titleText/panel/tf"),
              "No one has finished the game yet.");
    EXPECT_FALSE(shown(board.mainMovie(), "leftBtn"));
    EXPECT_FALSE(shown(board.mainMovie(), "rightBtn"));
    EXPECT_FALSE(shown(board.mainMovie(), "board")) << "no notice in the configuration";
}

TEST_F(ScoreScreens, SwipesFollowTheFingerAndTurnOnAFlickOrPastHalfAPage) {
    std::string entries;
    // Eleven rows give pages of five, five and one, so there is a middle page with a neighbour on
    // both sides.
    for (int i = 0; i < 11; ++i) entries += entry("p" + std::to_string(i), i, "0000000");
    service.setList("<scores status=\"OK\" total=\"11\">" + entries + "</scores>");
    ScoreListMovie& board = open<ScoreListMovie>();
    ASSERT_EQ(board.pageCount(), 3);
    Stage& stage = tp->stage();
    // Presses at the first x, moves through the others and releases at the last, all without a
    // tick in between; the time afterwards lets the list settle. The list must not be empty, as
    // its first and last values are read.
    auto drag = [&](std::initializer_list<float> xs) {
        auto it = xs.begin();
        stage.pointerDown({*it, 200});
        for (++it; it != xs.end(); ++it) stage.pointerMove({*it, 200});
        stage.pointerUp({*(xs.end() - 1), 200});
        run(1500);
    };
    drag({300});
    EXPECT_EQ(board.targetPage(), 0) << "a tap without moving keeps the page";
    // The repeated last position brings the finger to rest, so the release is not a flick and
    // distance alone decides: 140 is less than half of 600.
    drag({400, 380, 360, 340, 320, 300, 280, 260, 260, 260, 260, 260, 260, 260});
    EXPECT_EQ(board.targetPage(), 0) << "a slow drag of less than half a page comes back";
    EXPECT_NEAR(board.list()->x(), 300, 1);
    // Again at rest before the release, but 400 is more than the 300 of half a page.
    drag({500, 400, 300, 200, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    EXPECT_EQ(board.targetPage(), 1) << "a slow drag past half a page turns it";
    // Just 20 of travel, yet still moving at the release, so speed turns the page.
    drag({300, 280});
    EXPECT_EQ(board.targetPage(), 2) << "a flick turns one page, however short";
    EXPECT_FALSE(board.list()->childByName("page0")->visible())
        << "a page more than a page width off the stage is hidden";
    drag({300, 320});
    EXPECT_EQ(board.targetPage(), 1);
    EXPECT_TRUE(board.list()->childByName("page0")->visible());
}

TEST_F(ScoreScreens, StaleAnswersAreIgnoredByTheirId) {
    root = std::make_shared<Main>();
    tp->stage().addChild(root);
    tp->ms(1500);
    auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
    auto board = std::make_shared<ScoreListMovie>();
    SceneManager::getInstance().switchScene(load->sharedAs<Scene>(), board);
    // Stops on the first tick on which a request exists, so that its id can be changed before the
    // answer is handled. The limit of 200 ticks keeps a board that never asks from looping
    // forever.
    for (int i = 0; i < 200 && !board->currentRequest(); ++i) tp->ticks(1);
    ASSERT_NE(board->currentRequest(), nullptr);
    // The answer under way still belongs to the old id, so the board has to treat it as someone
    // else's and keep waiting.
    board->currentRequest()->id += 1;
    run(2000);
    EXPECT_EQ(board->list(), nullptr);
    EXPECT_TRUE(board->busy()) << "still waiting for its own answer";
}

TEST_F(ScoreScreens, FailedListsAreAskedForAgainAfterGrowingPauses) {
    service.setList("this is not XML");
    ScoreListMovie& board = open<ScoreListMovie>();
    EXPECT_TRUE(board.busy());
    EXPECT_EQ(board.list(), nullptr);
    // 250 + 500 + 1000 + 2000 ms of pauses after the first four failures, then 4000 at most.
    run(250 + 500 + 1000 + 2000 + 4000 + 4000 + 200);
    EXPECT_EQ(service.listRequests.load(), 7);
    EXPECT_EQ(board.retryDelayMs(), ScoreListMovie::RETRY_LONGEST_MS);
    service.setList("<scores status=\"OK\" total=\"0\"/>");
    // Longer than the longest pause of 4000 ms, so one more request is certain to go out and find
    // the good list.
    run(4500);
    EXPECT_NE(board.list(), nullptr);
    EXPECT_FALSE(board.busy());
}

// Each case breaks one stage of a request, from reaching the service to reading the list. Whatever
// breaks, the listener has to hear FAIL exactly once and COMPLETE not at all.
TEST_F(ScoreScreens, EveryKindOfTroubleEndsInOneFailure) {
    root = std::make_shared<Main>();
    tp->stage().addChild(root);
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::string good = "<scores status=\"OK\" total=\"0\"/>";
    const Case cases[] = {
        {"service down", [&] {
             ScoreSettings s;
             s.host = "http://127.0.0.1:9";
             s.key = kKey;
             ScoreSettings::use(s);
         }},
        {"time-out", [&] { service.configurationDelay = 1500ms; }},
        {"non-XML configuration", [&] { service.setConfiguration("<unclosed"); }},
        {"configuration without the address", [&] { service.setConfiguration("", ""); }},
        {"status not OK", [&] { service.setList("<html status=\"ERROR\"><ok/></html>"); }},
        {"no status", [&] { service.setList("<scores total=\"3\"/>"); }},
        {"answer too large", [&] { service.setList("<a status=\"OK\">" + std::string(5000, 'x') + "</a>"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is put back to a working state first, settings included, because the first
        // case points the game at another address. The arrangement comes last so that it overrides
        // this.
        service.configurationDelay = 0ms;
        service.setConfiguration("");
        service.setList(good);
        ScoreSettings s;
        s.host = service.host();
        s.key = kKey;
        ScoreSettings::use(s);
        c.arrange();
        auto request = ServerManager::create();
        int completes = 0, failures = 0;
        request->addEventListener(ServerManager::COMPLETE, [&](Event&) { ++completes; });
        request->addEventListener(ServerManager::FAIL, [&](Event&) { ++failures; });
        request->requestScoreList();
        // Runs on well past the failure, so a second event from the same request would be counted
        // too.
        run(3000);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(failures, 1);
    }
}

TEST_F(ScoreScreens, ConfigurationNoticeIsKeptUntilAnotherComes) {
    root = std::make_shared<Main>();
    tp->stage().addChild(root);
    GameStatus::getInstance().language = "en";
    // Makes one full request and reports whether it completed. The flag is captured by reference,
    // which works because the request is over before the function returns.
    auto list = [&] {
        auto request = ServerManager::create();
        bool done = false;
        request->addEventListener(ServerManager::COMPLETE, [&](Event&) { done = true; });
        request->requestScoreList();
        run(500);
        return done;
    };
    service.setConfiguration("<info><cn>新</cn><en>News</en></info>");
    ASSERT_TRUE(list());
    EXPECT_EQ(GameStatus::getInstance().info(), "News");
    // An empty extra text leaves the notice out of the configuration altogether, so the earlier
    // one has to survive a successful request.
    service.setConfiguration("");
    ASSERT_TRUE(list());
    EXPECT_EQ(GameStatus::getInstance().info(), "News");
}

TEST_F(ScoreScreens, SubmissionKeepsTheNameRuleOnEveryChange) {
    GameStatus::reset();
    SubmitMovie& submit = open<SubmitMovie>();
    auto* input = submit.mainMovie()->childAs<TextField>("inputNameText");
    ASSERT_NE(input, nullptr);
    // Gives the field the focus, without which typed text would not reach it.
    tap(*input);
    Stage& stage = tp->stage();
    stage.typeText(" ");
    EXPECT_EQ(input->text(), "") << "a name cannot start as a blank";
    stage.typeText("Tom  Lee");
    EXPECT_EQ(input->text(), "Tom Lee") << "one blank waits for the next character";
    // "Tom Lee" has 7 characters, so 13 of these 16 letters fit into the limit of 20, up to the m;
    // the last three are dropped one by one.
    stage.typeText("abcdefghijklmnop");
    EXPECT_EQ(input->text(), "Tom Leeabcdefghijklm") << "a 21st character comes off at once";
    EXPECT_EQ(submit.nameToSubmit(), "Tom Leeabcdefghijklm");
    while (!input->text().empty()) stage.typeText("\b");
    tap(*submit.submitLink()->mainMovie());
    run(1000);
    EXPECT_EQ(submit.currentRequest(), nullptr);
    EXPECT_FALSE(service.submitted) << "an emptied field submits nothing";
    // Inserting all at once is a single change, so the rule takes off one character and 24 remain.
    // That is still over the limit, and the submission below is refused.
    input->insertText(std::string(25, 'x'));
    EXPECT_EQ(input->text().size(), 24u) << "a long paste loses one character and stays";
    tap(*submit.submitLink()->mainMovie());
    run(1000);
    EXPECT_FALSE(service.submitted);
}

TEST_F(ScoreScreens, SubmissionSendsTimeAndStonesAndErasesTheSavedGameOnSuccess) {
    root = std::make_shared<Main>();
    tp->stage().addChild(root);
    tp->ms(1500);
    GameStatus& status = GameStatus::getInstance();
    status.language = "en";
    // Game time is in seconds: 3600 + 120 + 3 gives 01:02:03, and the fraction is dropped both on
    // the screen and in what is sent.
    status.set("gameTime", 3723.6);
    status.set("countEvilStone", true);
    status.set("countWindStone", true);
    ItemManager::getInstance().newItem("ghost_key");
    // A saved game has to exist beforehand, or its removal after a successful submission could not
    // be observed.
    SaveAndLoadManager::saveGame();
    ASSERT_FALSE(SaveAndLoadManager::isFirstTime());
    auto* load = dynamic_cast<Scene*>(root->sceneStage().childAt(0));
    auto submit = std::make_shared<SubmitMovie>();
    SceneManager::getInstance().switchScene(load->sharedAs<Scene>(), submit);
    run(3000);
    EXPECT_EQ(text(submit->mainMovie(), "timeText"), "01:02:03");
    EXPECT_EQ(SubmitMovie::stonesText(), "1100001");
    EXPECT_TRUE(shown(submit->mainMovie(), "s1"));
    EXPECT_FALSE(shown(submit->mainMovie(), "s2"));

    // The refused attempt comes first, to show that it costs nothing: the save stays and the link
    // remains usable for the second tap.
    service.saveAnswer = "<r status=\"NO\"/>";
    tap(*submit->mainMovie()->childByName("inputNameText"));
    // Characters outside ASCII check that the name survives sealing, sending and opening
    // unchanged.
    tp->stage().typeText("汤姆 Tom");
    tap(*submit->submitLink()->mainMovie());
    run(2000);
    EXPECT_EQ(text(submit->getClip("loadpanel"), "tf"), "Submision failure!");
    EXPECT_FALSE(SaveAndLoadManager::isFirstTime()) << "a failure keeps the saved game";
    EXPECT_NE(submit->submitLink()->mainMovie()->currentLabel(), "DISABLE");

    service.saveAnswer = "<r status=\"OK\"/>";
    tap(*submit->submitLink()->mainMovie());
    run(2000);
    EXPECT_EQ(text(submit->getClip("loadpanel"), "tf"), "Successfully submit!");
    // Asserted before the fields are read, since an empty optional must not be dereferenced.
    ASSERT_TRUE(service.submitted);
    EXPECT_EQ(service.submitted->name, "汤姆 Tom");
    EXPECT_EQ(service.submitted->time, "3723");
    EXPECT_EQ(service.submitted->stones, "1100001");
    EXPECT_TRUE(SaveAndLoadManager::isFirstTime());
    EXPECT_EQ(submit->submitLink()->mainMovie()->currentLabel(), "DISABLE");
}

TEST_F(ScoreScreens, WithoutAServiceNothingIsAskedAndTheScreensSaySo) {
    // Replaces the fixture's settings with empty ones before the screen opens, so the board finds
    // no service from its first moment.
    ScoreSettings::use(ScoreSettings{});
    ScoreListMovie& board = open<ScoreListMovie>();
    EXPECT_FALSE(board.busy()) << "nothing spins";
    EXPECT_EQ(board.currentRequest(), nullptr);
    EXPECT_TRUE(shown(board.mainMovie(), "board"));
    EXPECT_EQ(text(board.getClip("board"), "infoText"),
              "No score service is set up, so scores cannot be shown or submitted.");
    EXPECT_FALSE(tp->platform().networkBusy());
    EXPECT_EQ(service.listRequests.load(), 0);
}
