// Frame steps, glides and drawing must allocate nothing once the tree has been seen: this
// program counts every allocation through a replaced global operator new.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/Shape.h"
#include "engine/core/Stage.h"
#include "engine/platform/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"
#include "engine/text/FontSet.h"
#include "engine/timeline/Clip.h"
#include "managers/AnimatedDisplayUtil.h"
#include "support/TestClip.h"
#include "support/TestPlatform.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The replacement pairs malloc with free by design; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;
using testing_support::TestClip;
using testing_support::TestPlatform;

namespace {

// A scene of the kinds of motion a frame has: a looping clip sending cues and changing its
// caption, a child clip with its own timeline, a per-tick glide, a tween, and pop-in arrows.
std::vector<ClipDefinition> movingScene() {
    TestClip fan("Fan", 4);
    fan.art({0, 0, 40, 40});
    TestClip room("Room", 30);
    room.art({0, 0, 600, 400}, {60, 90, 120, 255});
    for (int f = 1; f <= 30; f += 3) room.cue(f, "tick");
    room.child(ChildKind::Clip, "fan", {100, 100, 40, 40}, "Fan");
    room.button("arrow", {500, 180, 60, 40}, "NavigateButton");
    ClipDefinition roomDef = room.build();
    roomDef.art.caption = "Room";
    // Opacity and offset glide every frame; a caption that changes is new text, laid out once
    // per change, so it stays the same here.
    roomDef.artKeys = {{1, 0.2f, 0.0f, 0.0f, std::nullopt, std::nullopt},
                       {15, 1.0f, 20.0f, 0.0f, std::nullopt, std::nullopt},
                       {30, 0.2f, 0.0f, 0.0f, std::nullopt, std::nullopt}};
    return {fan.build(), roomDef};
}

}  // namespace

TEST(FrameAllocations, SteppingAndDrawingAMovingSceneAllocateNothing) {
    TestPlatform tp(movingScene(), 1);
    auto room = Clip::create(tp.platform().assets(), "Room");
    tp.stage().addChild(room);
    int cues = 0;
    room->addEventListener("tick", [&](Event&) { ++cues; });
    auto glider = std::make_shared<Shape>(Rect{0, 0, 50, 50}, Color{200, 50, 50, 255});
    tp.stage().addChild(glider);
    glider->addEventListener(Event::ENTER_FRAME,
                             [&](Event&) { glider->setX(glider->x() + (500 - glider->x()) / 3); });
    double level = 0;
    Tween tween;
    tween.start(0, 1, 100000, [&](double v) { level = v; });

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        SdlPainter painter(sdl, tp.platform().fonts());
        Renderer renderer;
        auto frame = [&] {
            tp.ticks(1);
            painter.beginFrame();
            renderer.render(tp.stage(), painter);
            painter.endFrame();
        };
        // The first loop sees every caption, glyph run and frame once.
        for (int i = 0; i < 60; ++i) frame();
        if (auto* arrow = room->childByName("arrow")) AnimatedDisplayUtil::animatedShow(*arrow);
        frame();  // the pop-in's listener is made here, once
        long before = allocations.load();
        for (int i = 0; i < 120; ++i) frame();
        EXPECT_EQ(allocations.load() - before, 0) << "frames allocated";
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    EXPECT_GT(cues, 40);
    EXPECT_GT(level, 0);
}

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
