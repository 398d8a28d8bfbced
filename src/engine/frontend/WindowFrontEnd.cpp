#include "engine/frontend/WindowFrontEnd.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Stage.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

WindowFrontEnd::WindowFrontEnd(Platform& platform) : platform_(platform) {
    resize(INITIAL_WIDTH, INITIAL_HEIGHT);
}

WindowFrontEnd::~WindowFrontEnd() {
    if (window_ && settingsFile_) settings_.save(*settingsFile_);
    // Everything made by SDL's video goes before video itself is stopped.
    painter_.reset();
    handCursor_.reset();
    arrowCursor_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<bool> WindowFrontEnd::open() {
    // Touches arrive as finger events; SDL is not to echo mouse clicks as touches as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{sdlError("cannot start video")};
    videoStarted_ = true;
    if (!videoIsReal()) {
        return Error{std::string("no display to open a window on (the video system found only ") +
                     SDL_GetCurrentVideoDriver() + ")"};
    }
    if (settingsFile_) settings_ = WindowSettings::load(*settingsFile_, settings_);
    settings_.width = std::max(settings_.width, MIN_WIDTH);
    settings_.height = std::max(settings_.height, MIN_HEIGHT);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_.reset(SDL_CreateWindow("Corvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings_.width, settings_.height, flags));
    if (!window_) return Error{sdlError("cannot open the window")};
    SDL_SetWindowMinimumSize(window_.get(), MIN_WIDTH, MIN_HEIGHT);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Machines without a usable GPU driver still play, drawn by the CPU.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return Error{sdlError("cannot make a renderer for the window")};
    painter_ = std::make_unique<SdlPainter>(renderer_.get(), platform_.fonts());
    // A large window's drawings take long enough to render to stall an entry.
    painter_->setRenderAhead(true);
    handCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    arrowCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) {
        framePeriodMs_ = 1000.0 / mode.refresh_rate;
    }
    // The window manager may have given a size other than the one asked for.
    int w = settings_.width, h = settings_.height;
    SDL_GetWindowSize(window_.get(), &w, &h);
    resize(w, h);
    SDL_StartTextInput();
    lastLoop_ = SDL_GetPerformanceCounter();
    return true;
}

// Without a display SDL falls back on drivers that draw nowhere; a player would see nothing. A
// driver asked for by name (tests, a virtual frame buffer) is taken as it is.
bool WindowFrontEnd::videoIsReal() const {
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void WindowFrontEnd::setIcon() {
    if (!iconFile_) return;
    constexpr int kIconSize = 128;
    SDL_RWops* in = SDL_RWFromFile(iconFile_->c_str(), "rb");
    SDL_Surface* icon = nullptr;
    if (in && iconFile_->extension() == ".svg") {
        icon = IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize);
    } else if (in) {
        icon = IMG_Load_RW(in, 0);
    }
    if (in) SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "window icon %s cannot be read: %s\n", iconFile_->c_str(),
                     SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_.get(), icon);
    SDL_FreeSurface(icon);
}

void WindowFrontEnd::setFullscreen(bool on) {
    settings_.fullscreen = on;
    if (window_) SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowFrontEnd::runUntilClosed() {
    while (!closed_) loopOnce(MAX_STEP_MS);
}

void WindowFrontEnd::advance(double ms) {
    double remaining = ms;
    // Stop a hair early rather than spin a loop for a rounding error's worth of time.
    while (remaining > 1e-6 && !closed_) remaining -= loopOnce(remaining);
}

// One pass of the loop; returns the game time it let pass.
double WindowFrontEnd::loopOnce(double maxGameMs) {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    // Real time from one loop's start to the next, each instant counted once.
    const double step = std::min({millisBetween(lastLoop_, start), MAX_STEP_MS, maxGameMs});
    lastLoop_ = start;
    pumpEvents();
    outlines_.update(static_cast<double>(SDL_GetTicks64()));
    if (step > 0 && !closed_) platform_.advance(step);
    if (platform_.application().exitRequested()) closed_ = true;
    updateCursor();
    draw();
    // What the first frame does not need waits until it is shown: the icon (which loads the
    // picture library) here, and a sound device that waits for its first update.
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        setIcon();
    }
    platform_.audio().update();
    pace(start);
    return step;
}

double WindowFrontEnd::millisBetween(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// With vsync the present already waited for the display; without it (software renderer, or a
// driver that ignores vsync) the loop sleeps the rest of the frame instead of spinning.
void WindowFrontEnd::pace(std::uint64_t loopStart) {
    const double left = framePeriodMs_ - millisBetween(loopStart, SDL_GetPerformanceCounter());
    if (left >= 1) SDL_Delay(static_cast<Uint32>(left));
}

void WindowFrontEnd::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void WindowFrontEnd::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Shown, exposed, resized, restored: the window's picture may be gone, so the next
            // frame is drawn whatever it holds.
            record_.forget();
            handleWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            record_.forget();
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        case SDL_KEYUP:
            handleKeyUp(event.key);
            break;
        case SDL_TEXTINPUT:
            if (textInput_) textInput_(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            handleFinger(event.tfinger);
            break;
        default:
            break;
    }
}

void WindowFrontEnd::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // The key's release goes to another window.
            outlines_.keyUp();
            setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The size remembered is the window's own, not the screen's.
            if (!settings_.fullscreen) settings_.width = event.data1, settings_.height = event.data2;
            resize(event.data1, event.data2);
            break;
        default:
            break;
    }
}

// Losing focus and being minimised usually come together; the game hears of each change once.
void WindowFrontEnd::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    platform_.application().dispatch(active ? Application::ACTIVATE : Application::DEACTIVATE);
}

void WindowFrontEnd::handleKey(const SDL_KeyboardEvent& event) {
    if (event.repeat) return;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    switch (event.keysym.scancode) {
        case SDL_SCANCODE_F11:
            setFullscreen(!settings_.fullscreen);
            break;
        case SDL_SCANCODE_TAB:
            outlines_.keyDown();
            break;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            platform_.application().sendKey(KeyEvent::Key::Back);
            break;
        case SDL_SCANCODE_BACKSPACE:
            if (textInput_) textInput_("\b");
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (alt) {
                setFullscreen(!settings_.fullscreen);
            } else if (textInput_) {
                textInput_("\n");
            }
            break;
        default:
            break;
    }
}

void WindowFrontEnd::handleKeyUp(const SDL_KeyboardEvent& event) {
    if (event.keysym.scancode == SDL_SCANCODE_TAB) outlines_.keyUp();
}

// Mouse positions are window coordinates, which high-density screens spread over more pixels.
void WindowFrontEnd::handleMouse(const SDL_Event& event) {
    // SDL also reports touches as mouse events; the finger events already carried them.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        pointer(event.type, {static_cast<float>(event.motion.x) * pixelsPerPoint_,
                             static_cast<float>(event.motion.y) * pixelsPerPoint_});
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    pointer(event.type, {static_cast<float>(event.button.x) * pixelsPerPoint_,
                         static_cast<float>(event.button.y) * pixelsPerPoint_});
}

// Finger positions come from 0 to 1 across the window; one finger at a time is the pointer.
void WindowFrontEnd::handleFinger(const SDL_TouchFingerEvent& event) {
    if (event.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse echoed as a touch
    if (event.type == SDL_FINGERDOWN) {
        if (finger_) return;
        finger_ = event.fingerId;
    } else if (finger_ != event.fingerId) {
        return;
    }
    const Uint32 type = event.type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                        : event.type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                                     : SDL_MOUSEMOTION;
    const Point pixels{event.x * static_cast<float>(pixelW_), event.y * static_cast<float>(pixelH_)};
    const double now = static_cast<double>(event.timestamp);
    if (event.type == SDL_FINGERDOWN) {
        outlines_.pressStarted(viewport_.toStage(pixels), now);
    } else if (event.type == SDL_FINGERMOTION) {
        outlines_.pressMoved(viewport_.toStage(pixels));
        outlines_.update(now);
    } else {
        finger_.reset();
        outlines_.update(now);
        // A press that showed the outlines only showed them: its release taps nothing.
        if (outlines_.pressEnded()) platform_.stage().cancelPress();
    }
    pointer(type, pixels);
}

// `pixels` are the renderer's, in which the viewport places the stage.
void WindowFrontEnd::pointer(Uint32 type, Point pixels) {
    const Point p = viewport_.toStage(pixels);
    Stage& stage = platform_.stage();
    if (type == SDL_MOUSEBUTTONDOWN) {
        stage.pointerDown(p);
    } else if (type == SDL_MOUSEBUTTONUP) {
        stage.pointerUp(p);
    } else {
        stage.pointerMove(p);
    }
}

// On high-density screens the renderer has more pixels than the window has coordinates.
void WindowFrontEnd::resize(int windowW, int windowH) {
    pixelW_ = std::max(1, windowW);
    pixelH_ = std::max(1, windowH);
    if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &pixelW_, &pixelH_);
    pixelsPerPoint_ = windowW > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW) : 1;
    const Stage& stage = platform_.stage();
    viewport_ = Viewport::fit(stage.width(), stage.height(), pixelW_, pixelH_);
}

void WindowFrontEnd::updateCursor() {
    if (!handCursor_ || !arrowCursor_) return;
    const bool hand = platform_.stage().wantsHandCursor();
    if (hand == handShown_) return;
    handShown_ = hand;
    SDL_SetCursor(hand ? handCursor_.get() : arrowCursor_.get());
}

void WindowFrontEnd::draw() {
    if (!painter_) return;
    // A frame that would show what the window shows already is neither drawn nor presented,
    // unless a picture it lacked has been rendering meanwhile.
    record_.begin(viewport_, pixelW_, pixelH_);
    paintStage(record_);
    if (!record_.differsFromKept() && !picturesPending_) return;
    painter_->setViewport(viewport_);
    painter_->beginFrame();
    paintStage(*painter_);
    painter_->endFrame();
    picturesPending_ = painter_->waitingForPictures();
    SDL_RenderPresent(renderer_.get());
    ++presented_;
}

void WindowFrontEnd::paintStage(Painter& painter) {
    stageRenderer_.render(platform_.stage(), painter);
    if (outlines_.shown()) outlinePainter_.draw(platform_.stage(), painter);
}

Result<bool> WindowFrontEnd::screenshot(const std::string& path) {
    return Screenshot::save(platform_.stage(), platform_.fonts(), path);
}

}  // namespace engine
