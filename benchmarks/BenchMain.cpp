// The benchmark program: no sound device, and the shared game session ended before exit.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "GameSession.h"

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    GameSession::dropShared();
    benchmark::Shutdown();
    return 0;
}
