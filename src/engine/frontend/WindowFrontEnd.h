#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/frontend/OutlineSwitch.h"
#include "engine/frontend/WindowSettings.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/HotspotOutlines.h"
#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"

namespace engine {

class Platform;
class SdlPainter;

/// Runs the game in a desktop window: real time drives game time, the stage is drawn at the
/// display's refresh rate, scaled to fit the window with black bars, and mouse, touch, keys and
/// window focus become the game's input and lifecycle notices.
///
/// F11 and Alt+Enter switch full screen on and off; the window cannot be made smaller than the
/// size at which the smallest text stays readable. Holding Tab, or a long press on a touch
/// screen, outlines everything that takes a tap. Given a settings file, the window opens with
/// the size and full-screen state it was left in.
///
/// Each loop, in this order: window events are turned into input, game time advances by the
/// real time since the last loop (capped, so that a stall does not fast-forward the game), the
/// stage is drawn and shown.
class WindowFrontEnd {
public:
    static constexpr int INITIAL_WIDTH = 1200;
    static constexpr int INITIAL_HEIGHT = 800;
    /// The smallest window: the stage at 0.8 of its size, where 12-unit labels are 10 pixels.
    static constexpr int MIN_WIDTH = 480;
    static constexpr int MIN_HEIGHT = 320;
    /// The most game time one loop lets pass, in milliseconds.
    static constexpr double MAX_STEP_MS = 250;

    explicit WindowFrontEnd(Platform& platform);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    /// Where the window's size and full-screen state are kept between runs; none: not kept.
    void setSettingsFile(std::filesystem::path file) { settingsFile_ = std::move(file); }
    /// The window's icon, an SVG or a picture file, set once the first frame is shown; a missing
    /// one is reported and skipped.
    void setIconFile(std::filesystem::path file) { iconFile_ = std::move(file); }

    /// Starts SDL's video, opens the window and its renderer (accelerated with vsync, else
    /// software). The error says what could not be made.
    Result<bool> open();
    /// Plays until the window is closed or the game asks to exit.
    void runUntilClosed();
    /// Lets `ms` of game time pass in real time, drawing and taking input meanwhile; returns
    /// early when the window closes.
    void advance(double ms);
    /// Whether the window was closed or the game asked to exit.
    bool closed() const { return closed_; }
    /// Writes the stage as a PNG of the stage's own size, as the headless front end does.
    Result<bool> screenshot(const std::string& path);

    /// Receives typed text as UTF-8. Backspace arrives as "\b" and Return as "\n", so that a
    /// text field can be edited without a key API of its own.
    void setTextInputHandler(std::function<void(std::string_view)> handler) {
        textInput_ = std::move(handler);
    }

    /// Acts on one SDL event as the loop does. Public so that tests can feed events without a
    /// display; before open() the window is taken to be of its initial size.
    void handleEvent(const SDL_Event& event);
    /// Where the stage lies in the window's pixels.
    const Viewport& viewport() const { return viewport_; }
    /// Whether the window is full screen (asked for, before open()).
    bool fullscreen() const { return settings_.fullscreen; }
    /// Whether the hotspot outlines are showing.
    bool outlinesShown() const { return outlines_.shown(); }
    /// What the window would remember now.
    const WindowSettings& settings() const { return settings_; }
    /// How many frames the window has presented. A frame that would show what the window shows
    /// already is not drawn, so a screen at rest presents nothing.
    std::uint64_t framesPresented() const { return presented_; }

private:
    struct WindowCloser {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererCloser {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct CursorCloser {
        void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
    };

    double loopOnce(double maxGameMs);
    void pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleKeyUp(const SDL_KeyboardEvent& event);
    void setFullscreen(bool on);
    void setIcon();
    bool videoIsReal() const;
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    void pointer(Uint32 type, Point pixels);
    void setActive(bool active);
    void resize(int windowW, int windowH);
    void updateCursor();
    void draw();
    void paintStage(Painter& painter);
    void pace(std::uint64_t loopStart);
    static double millisBetween(std::uint64_t from, std::uint64_t to);

    Platform& platform_;
    bool videoStarted_ = false;
    std::unique_ptr<SDL_Window, WindowCloser> window_;
    std::unique_ptr<SDL_Renderer, RendererCloser> renderer_;
    // After the renderer in declaration order, so its textures are destroyed first.
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<SDL_Cursor, CursorCloser> handCursor_;
    std::unique_ptr<SDL_Cursor, CursorCloser> arrowCursor_;
    bool handShown_ = false;
    Renderer stageRenderer_;
    FrameRecord record_;
    std::uint64_t presented_ = 0;
    /// The frame presented last lacked a picture still being rendered.
    bool picturesPending_ = false;
    Viewport viewport_;
    /// Renderer pixels per window coordinate (above 1 on high-density screens).
    float pixelsPerPoint_ = 1;
    int pixelW_ = INITIAL_WIDTH;
    int pixelH_ = INITIAL_HEIGHT;
    bool closed_ = false;
    bool firstFrameShown_ = false;
    bool active_ = true;
    /// The finger that drives the pointer; other fingers are ignored until it lifts.
    std::optional<SDL_FingerID> finger_;
    std::uint64_t lastLoop_ = 0;
    double framePeriodMs_ = 1000.0 / 60;
    std::optional<std::filesystem::path> settingsFile_;
    std::optional<std::filesystem::path> iconFile_;
    /// The windowed size and the full-screen state, as they will be remembered.
    WindowSettings settings_{INITIAL_WIDTH, INITIAL_HEIGHT, false};
    OutlineSwitch outlines_;
    HotspotOutlines outlinePainter_;
    std::function<void(std::string_view)> textInput_;
};

}  // namespace engine
