// One headless frame tick of a place at rest, against a bare tree of the same objects.

#include <benchmark/benchmark.h>

#include "BareTree.h"
#include "GameSession.h"
#include "engine/core/Stage.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/TweenRunner.h"

namespace {

void gameTick(benchmark::State& state, const char* scene) {
    GameSession& session = GameSession::shared();
    if (!session.show(scene)) return state.SkipWithError("cannot reach the scene");
    // One frame's worth of game time: the timers that fall due, the tick and the tweens.
    engine::Platform& platform = session.platform();
    for (auto _ : state) platform.advance(1000.0 / 30);
    state.counters["timers"] = static_cast<double>(platform.scheduler().size());
    state.counters["tweens"] = static_cast<double>(platform.tweens().size());
}

void bareTick(benchmark::State& state, const char* scene) {
    GameSession& session = GameSession::shared();
    if (!session.show(scene)) return state.SkipWithError("cannot reach the scene");
    BareTree tree(session.platform().stage());
    for (auto _ : state) tree.tick();
    state.counters["objects"] = static_cast<double>(tree.size());
}

}  // namespace

BENCHMARK_CAPTURE(gameTick, House02, "House02");
BENCHMARK_CAPTURE(bareTick, House02, "House02");
BENCHMARK_CAPTURE(gameTick, map, "Map");
BENCHMARK_CAPTURE(bareTick, map, "Map");
