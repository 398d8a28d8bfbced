/*
 * Drives the window front end with hand-built SDL events and checks what reaches the stage, the
 * application's listeners and the front end's own state. The input tests share a fixture that puts
 * one tap-counting box on the stage and passes each event straight to handleEvent, so SDL's event
 * queue plays no part. Window size, finger state and focus carry over from one step of a test to
 * the next, so the order of the calls matters. The drawing test opens a window and counts
 * presented frames around advance calls; the last test writes the settings file and reads it back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PointerEvent.h"
#include "engine/core/Shape.h"
#include "engine/frontend/WindowFrontEnd.h"
#include "engine/platform/Application.h"
#include "support/TestPlatform.h"

using namespace engine;

namespace {

// Feeds the front end the events a window would get, without opening one: the window is taken
// to be 1200x800 until a size event says otherwise.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_shared<Shape>(Rect{0, 0, 100, 100}, Color{255, 0, 0, 255});
        target->setPosition(250, 150);  // covers stage 250..350 x 150..250
        target->addEventListener(PointerEvent::TAP, [this](Event&) { ++taps; });
        platform.stage().addChild(target);
    }

    void send(const SDL_Event& e) { window.handleEvent(e); }
    void resize(int w, int h) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = w;
        e.window.data2 = h;
        send(e);
    }
    // SDL keeps motion and button data in different members of the event union, so the type
    // decides which one is filled; anything but motion is sent as the left button.
    // SDL_TOUCH_MOUSEID as `which` marks a mouse event that SDL made from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which,
            e.button.button = SDL_BUTTON_LEFT;
        }
        send(e);
    }
    void click(int x, int y, Uint32 which = 0) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y, which);
        mouse(SDL_MOUSEBUTTONUP, x, y, which);
    }
    // SDL gives finger positions as fractions of the window, so the same x and y name another
    // pixel after a resize. At 1000x400, 0.25 across is pixel 250, which less the 200 pixel bar is
    // 50 on the stage.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        send(e);
    }
    void key(SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        send(e);
    }

    // Declared before the window, which is built from it: members are destroyed in reverse order,
    // so the platform outlives the front end.
    testing_support::TestPlatform platform;
    WindowFrontEnd window{platform.platform()};
    std::shared_ptr<Shape> target;
    int taps = 0;
};

}  // namespace

// The scale is the smaller of w/600 and h/400, and what is left over is split evenly into two
// bars. At 900x900 that is min(1.5, 2.25) = 1.5, the picture is 900x600 and 150 pixels remain
// above and below, so pixel 450 down is stage (450 - 150) / 1.5 = 200.
TEST_F(WindowInput, WindowPixelsMapThroughTheLetterboxToTheStage) {
    struct Case {
        int w, h;     // window size
        int x, y;     // pointer in the window
        Point stage;  // where that is on the stage
    };
    const Case cases[] = {
        {1200, 800, 600, 400, {300, 200}},  // exact fit at twice the size
        {1200, 800, 0, 0, {0, 0}},
        {1000, 400, 200, 0, {0, 0}},  // bars left and right, scale 1
        {1000, 400, 799, 399, {599, 399}},
        {600, 800, 300, 200, {300, 0}},    // bars above and below
        {900, 900, 450, 450, {300, 200}},  // scale 1.5, bars of 225 above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        // The size must come first, because a pointer position is mapped with the last size the
        // front end was told.
        resize(c.w, c.h);
        mouse(SDL_MOUSEMOTION, c.x, c.y);
        EXPECT_NEAR(platform.stage().pointer().x, c.stage.x, 0.01);
        EXPECT_NEAR(platform.stage().pointer().y, c.stage.y, 0.01);
    }
}

TEST_F(WindowInput, MouseClicksTapAndTouchEchoesAreIgnored) {
    click(600, 400);  // stage 300,200: on the target
    EXPECT_EQ(taps, 1);
    click(100, 100);  // stage 50,50: beside it
    EXPECT_EQ(taps, 1);
    // SDL repeats every touch as a mouse event; the finger events already delivered it.
    click(600, 400, SDL_TOUCH_MOUSEID);
    // If this were taken, the pointer would go to stage 5,5; an x still at 50 from the last real
    // click shows it was dropped.
    mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(taps, 1);
    EXPECT_NEAR(platform.stage().pointer().x, 50, 0.01) << "the echo did not move the pointer";
}

TEST_F(WindowInput, OneFingerDrivesThePointerThroughTheLetterbox) {
    resize(1000, 400);                      // stage at 200..800 across
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // pixel 500,200: stage 300,200
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger is not the pointer
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    // Still none: finger 7 is down but not lifted, and finger 8 came and went without counting.
    EXPECT_EQ(taps, 0);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    EXPECT_EQ(taps, 1);
    finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f);  // the pointer is free again: stage 50,200
    finger(SDL_FINGERUP, 9, 0.25f, 0.5f);
    // Stage 50,200 lies left of the box, which starts at 250, so this press moves the pointer but
    // adds no tap.
    EXPECT_EQ(taps, 1);
    EXPECT_NEAR(platform.stage().pointer().x, 50, 0.01);
}

// Focus and minimise events feed one active state, and listeners hear only its flips. Starting
// active, the first gain is silent, the loss deactivates and the minimise after it adds nothing;
// restore and gain together activate once, and the last minimise deactivates again.
TEST_F(WindowInput, FocusChangesReachTheGameOncePerChange) {
    std::vector<std::string> heard;
    auto& app = platform.platform().application();
    app.addEventListener(Application::ACTIVATE, [&](Event& e) { heard.push_back(e.type()); });
    app.addEventListener(Application::DEACTIVATE, [&](Event& e) { heard.push_back(e.type()); });
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // already active
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    const std::vector<std::string> want = {"deactivate", "activate", "deactivate"};
    EXPECT_EQ(heard, want);
}

TEST_F(WindowInput, EscapeAndTheBackKeySendBackOnce) {
    int backs = 0;
    platform.platform().application().addEventListener(KeyEvent::KEY_DOWN, [&](Event& e) {
        backs += static_cast<KeyEvent&>(e).key() == KeyEvent::Key::Back;
    });
    key(SDL_SCANCODE_ESCAPE);
    key(SDL_SCANCODE_ESCAPE, true);  // held down: not another press
    key(SDL_SCANCODE_AC_BACK);
    key(SDL_SCANCODE_A);
    // Four key events count twice: the first Escape and the back key. The repeat and the letter
    // add nothing.
    EXPECT_EQ(backs, 2);
}

TEST_F(WindowInput, TypedTextGoesToTheHookAndQuitClosesTheWindow) {
    std::string typed;
    window.setTextInputHandler([&](std::string_view text) { typed += text; });
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "你a");
    send(e);
    // No text event goes with this key; the press alone must reach the hook, as the character \b.
    key(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(typed, "你a\b");

    EXPECT_FALSE(window.closed());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(window.closed());
}

namespace {

// Adds what the shortcuts and the long press depend on: key releases, modifiers, and finger events
// that carry a time.
class WindowComforts : public WindowInput {
protected:
    void keyWith(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        send(e);
    }
    // The time comes from the test, in milliseconds, so a press can last a second without any real
    // waiting.
    void fingerAt(Uint32 type, float x, float y, Uint32 ms) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.timestamp = ms;
        send(e);
    }
};

}  // namespace

TEST_F(WindowComforts, F11AndAltEnterSwitchFullScreenAndTheWindowedSizeIsKept) {
    std::string typed;
    window.setTextInputHandler([&](std::string_view text) { typed += text; });
    resize(900, 700);
    keyWith(SDL_KEYDOWN, SDL_SCANCODE_F11);
    EXPECT_TRUE(window.fullscreen());
    resize(1920, 1080);  // the screen's size while full screen
    keyWith(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_FALSE(window.fullscreen());
    // The exact match on one newline below also shows that the Alt+Enter before it typed nothing.
    keyWith(SDL_KEYDOWN, SDL_SCANCODE_RETURN);  // without Alt it is typing
    EXPECT_FALSE(window.fullscreen());
    EXPECT_EQ(typed, "\n");
    // The 1920x1080 reported during full screen must not replace the size to go back to.
    EXPECT_EQ(window.settings().width, 900);
    EXPECT_EQ(window.settings().height, 700);
    // The stage keeps its aspect at any size.
    resize(1920, 1080);
    // min(1920/600, 1080/400) = min(3.2, 2.7), so the height decides and the picture is 1620
    // pixels wide.
    EXPECT_NEAR(window.viewport().scale, 2.7, 1e-4);
}

TEST_F(WindowComforts, TabHeldShowsTheOutlinesUntilReleasedOrTheWindowLosesFocus) {
    EXPECT_FALSE(window.outlinesShown());
    keyWith(SDL_KEYDOWN, SDL_SCANCODE_TAB);
    EXPECT_TRUE(window.outlinesShown());
    keyWith(SDL_KEYUP, SDL_SCANCODE_TAB);
    EXPECT_FALSE(window.outlinesShown());
    keyWith(SDL_KEYDOWN, SDL_SCANCODE_TAB);
    // This second press gets no release event. Losing the focus must hide the outlines by itself,
    // or a Tab let go over another window would leave them on.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(window.outlinesShown());
}

TEST_F(WindowComforts, ALongStillPressShowsTheOutlinesAndTapsNothing) {
    // On the target (stage 300,200): a second held still shows the outlines, and lifting hides
    // them without a tap.
    fingerAt(SDL_FINGERDOWN, 0.5f, 0.5f, 1000);
    // 500 ms after the press, too early; the drift of 0.001 is 1.2 pixels in a window 1200 wide.
    fingerAt(SDL_FINGERMOTION, 0.501f, 0.5f, 1500);
    EXPECT_FALSE(window.outlinesShown());
    // Now 2000 - 1000 = 1000 ms have passed and the drift is 2.4 pixels, so the press is both long
    // enough and still enough.
    fingerAt(SDL_FINGERMOTION, 0.502f, 0.5f, 2000);
    EXPECT_TRUE(window.outlinesShown());
    fingerAt(SDL_FINGERUP, 0.502f, 0.5f, 2600);
    EXPECT_FALSE(window.outlinesShown());
    EXPECT_EQ(taps, 0);
    // A short press taps; a long one that drags is no long press.
    fingerAt(SDL_FINGERDOWN, 0.5f, 0.5f, 3000);
    fingerAt(SDL_FINGERUP, 0.5f, 0.5f, 3200);
    EXPECT_EQ(taps, 1);
    fingerAt(SDL_FINGERDOWN, 0.45f, 0.45f, 4000);
    // A tenth of the window each way is 120 by 80 pixels, which makes this a drag, so the 1500 ms
    // reached by the next event no longer count.
    fingerAt(SDL_FINGERMOTION, 0.55f, 0.55f, 4300);
    fingerAt(SDL_FINGERMOTION, 0.5f, 0.5f, 5500);
    EXPECT_FALSE(window.outlinesShown());
}

// The tests' video driver is SDL's dummy one, which opens windows that show nothing.
TEST(WindowDrawing, AScreenAtRestPresentsNothingUntilItsPictureChanges) {
    testing_support::TestPlatform platform;
    auto box = std::make_shared<Shape>(Rect{0, 0, 100, 100}, Color{255, 0, 0, 255});
    platform.stage().addChild(box);
    WindowFrontEnd window(platform.platform());
    auto opened = window.open();
    ASSERT_TRUE(opened) << opened.error().message;
    window.advance(40);
    // The first picture may take more than one present, so the later checks are relative to this
    // count.
    const std::uint64_t shown = window.framesPresented();
    EXPECT_GE(shown, 1u);
    window.advance(60);
    EXPECT_EQ(window.framesPresented(), shown) << "nothing changed, nothing is presented";

    box->setPosition(10, 0);
    window.advance(60);
    EXPECT_EQ(window.framesPresented(), shown + 1) << "the box moved once";

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    window.handleEvent(exposed);
    window.advance(40);
    EXPECT_EQ(window.framesPresented(), shown + 2) << "an exposed window is drawn again";
}

TEST(WindowSettingsFile, RoundTripsAndSurvivesDamage) {
    const auto dir = testing_support::TestPlatform::freshDataDir();
    const auto file = dir / "config" / "window.conf";
    const WindowSettings defaults{1200, 800, false};
    EXPECT_EQ(WindowSettings::load(file, defaults).width, 1200) << "no file: the defaults";
    // Each field differs from the defaults, so a load that fell back to them could not pass for a
    // good one.
    WindowSettings{1000, 640, true}.save(file);
    const WindowSettings back = WindowSettings::load(file, defaults);
    EXPECT_EQ(back.width, 1000);
    EXPECT_EQ(back.height, 640);
    EXPECT_TRUE(back.fullscreen);

    struct Case {
        const char* text;
        int width, height;
        bool fullscreen;
    };
    // A bad line costs only its own value. In the first case all three are unusable, so all
    // defaults stay; in the second the garbage line is skipped, the height after it is read even
    // without a final newline, and the absent fullscreen stays false.
    const Case damaged[] = {
        {"width -5\nheight 99999999\nfullscreen maybe\n", 1200, 800, false},
        {"width 700\n\x01\x02garbage\nheight 500", 700, 500, false},
        {"", 1200, 800, false},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before load reads it.
        std::ofstream(file, std::ios::trunc) << c.text;
        const WindowSettings got = WindowSettings::load(file, defaults);
        EXPECT_EQ(got.width, c.width);
        EXPECT_EQ(got.height, c.height);
        EXPECT_EQ(got.fullscreen, c.fullscreen);
    }
    std::filesystem::remove_all(dir);
}
