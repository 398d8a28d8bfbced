// Headless simulation speed: the longest plays of the test suite, each from a fresh device, as
// game seconds per wall second. Start-up is not counted (it has its own figure).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "engine/platform/VirtualClock.h"

namespace {

// A file that cannot be opened gives an empty string, which play() reports as a missing play.
std::string readPlay(const std::string& relative) {
    std::ifstream in(GameSession::resourceDir() / "tests" / "scripts" / "plays" / relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void play(benchmark::State& state, const char* file) {
    const std::string script = readPlay(file);
    if (script.empty()) return state.SkipWithError("no such play");
    // Sessions live one at a time, so the shared one ends before this benchmark makes its own.
    GameSession::dropShared();
    double gameMs = 0, wallMs = 0;
    for (auto _ : state) {
        // Making the session is kept out of the library's timing; the emptied directory and fixed
        // seed give each iteration the same start.
        state.PauseTiming();
        auto session = std::make_unique<GameSession>(GameSession::scratchDir("play"), 11);
        const double before = session->platform().clock().millis();
        state.ResumeTiming();
        // A separate clock, so that wallMs covers the script alone and can be set against gameMs.
        auto start = std::chrono::steady_clock::now();
        bool passed = session->play(script);
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            start)
                      .count();
        gameMs += session->platform().clock().millis() - before;
        state.PauseTiming();
        // Ended while the timing is paused, or the teardown at the end of the scope would be
        // counted.
        session.reset();
        state.ResumeTiming();
        if (!passed) return state.SkipWithError("the play failed");
    }
    // With 120000 ms of game time and 400 ms of wall time over 2 iterations, game_s is 60 and
    // game_per_wall 300.
    state.counters["game_s"] = gameMs / 1000 / static_cast<double>(state.iterations());
    state.counters["game_per_wall"] = wallMs > 0 ? gameMs / wallMs : 0;
}

}  // namespace

BENCHMARK_CAPTURE(play, walk_house, "walk_house.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play, map_travel, "standalone/map_travel.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play, dog_twice, "standalone/dog_twice.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play, climbs_in_the_dark, "standalone/climbs_in_the_dark.txt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play, hospital_section0_rooms, "standalone/hospital_section0_rooms.txt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play, hospital_section0, "standalone/hospital_section0.txt")
    ->Unit(benchmark::kMillisecond);
