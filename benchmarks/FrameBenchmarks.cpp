// Step and draw of the busiest screens, against a bare loop that draws the same pixels with the
// fewest calls. On the software renderer over a 600x400 surface, and on the accelerated one in a
// hidden window at twice that size when there is a display.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "FramePlayback.h"
#include "GameSession.h"
#include "engine/core/Stage.h"
#include "engine/platform/VirtualClock.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"

namespace {

/// A renderer to draw on: a surface's software renderer or a hidden window's accelerated one.
class Target {
public:
    explicit Target(bool accelerated) {
        if (!accelerated) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("bench", 0, 0, 1200, 800, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        scale_ = 2;
    }
    ~Target() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    float scale() const { return scale_; }
    /// Waits until the drawing is done: reading a pixel back makes a GPU renderer finish.
    void finish() {
        SDL_RenderPresent(renderer_);
        Uint32 pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    float scale_ = 1;
};

constexpr double TICK_MS = 1000.0 / 30;

// Steps and draws every frame; or, as the window draws, writes each frame down first and draws
// it only when it would show something else than the frame before.
void drawFrames(benchmark::State& state, const char* scene, bool accelerated, bool asWindow) {
    GameSession& session = GameSession::shared();
    if (!session.show(scene)) return state.SkipWithError("cannot reach the scene");
    Target target(accelerated);
    if (!target.renderer()) return state.SkipWithError("no renderer of that kind here");
    engine::Platform& platform = session.platform();
    engine::SdlPainter painter(target.renderer(), platform.fonts());
    const engine::Viewport viewport{target.scale(), 0, 0};
    painter.setViewport(viewport);
    engine::Renderer renderer;
    // A frame at rest: the first one renders the pictures and the text into the painter's caches.
    painter.beginFrame();
    renderer.render(platform.stage(), painter);
    painter.endFrame();
    target.finish();
    engine::FrameRecord record;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        platform.advance(TICK_MS);
        if (asWindow) {
            record.begin(viewport, 600, 400);
            renderer.render(platform.stage(), record);
            if (!record.differsFromKept()) continue;
        }
        ++drawn;
        painter.beginFrame();
        renderer.render(platform.stage(), painter);
        painter.endFrame();
        target.finish();
    }
    state.counters["drawn"] = static_cast<double>(drawn);
}

void gameFrame(benchmark::State& state, const char* scene, bool accelerated) {
    drawFrames(state, scene, accelerated, false);
}

void gameFrameAtRest(benchmark::State& state, const char* scene, bool accelerated) {
    drawFrames(state, scene, accelerated, true);
}

void bareFrame(benchmark::State& state, const char* scene, bool accelerated) {
    GameSession& session = GameSession::shared();
    if (!session.show(scene)) return state.SkipWithError("cannot reach the scene");
    Target target(accelerated);
    if (!target.renderer()) return state.SkipWithError("no renderer of that kind here");
    FramePlayback playback(target.renderer(), session.platform().fonts(), target.scale());
    playback.record(session.platform().stage());
    for (auto _ : state) {
        playback.play();
        target.finish();
    }
    state.counters["calls"] = static_cast<double>(playback.calls());
}

}  // namespace

#define FRAME_PAIR(name, scene, accelerated)                      \
    BENCHMARK_CAPTURE(gameFrame, name, scene, accelerated);       \
    BENCHMARK_CAPTURE(gameFrameAtRest, name, scene, accelerated); \
    BENCHMARK_CAPTURE(bareFrame, name, scene, accelerated)

FRAME_PAIR(software_LoadScene, "LoadScene", false);
FRAME_PAIR(software_StartScene, "StartScene", false);
FRAME_PAIR(software_House01, "House01", false);
FRAME_PAIR(software_House02, "House02", false);
FRAME_PAIR(software_House03, "House03", false);
FRAME_PAIR(software_Map, "Map", false);
FRAME_PAIR(accelerated_StartScene, "StartScene", true);
FRAME_PAIR(accelerated_House02, "House02", true);
FRAME_PAIR(accelerated_Map, "Map", true);
