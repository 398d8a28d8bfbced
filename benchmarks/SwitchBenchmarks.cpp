// The tick in which a switch saves the game with fsync, against a bare durable write of the same
// bytes (temporary file, fsync, rename, fsync of the directory). Each run makes SWITCHES samples
// and reports their 99th percentile.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "GameSession.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int SWITCHES = 60;

double percentile99(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::size_t at = (samples.size() * 99 + 99) / 100 - 1;
    return samples[std::min(at, samples.size() - 1)];
}

fs::path savedFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("corvane2")) return entry.path();
    }
    return {};
}

void report(benchmark::State& state, const std::vector<double>& samples) {
    state.counters["p99_ms"] = percentile99(samples);
}

void gameSwitch(benchmark::State& state) {
    GameSession::dropShared();
    const fs::path dir = GameSession::scratchDir("switch");
    GameSession session(dir);
    if (!session.play(std::string(GameSession::TO_TITLE) + "set isGameStated true\n"))
        return state.SkipWithError("cannot start a game");
    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        // The save happens in the step that starts the switch, as it would in the pass of the
        // window's loop that delivers the tap.
        const char* next = n++ % 2 ? "goto House01\n" : "goto House02\n";
        auto start = Clock::now();
        bool started = session.play(next);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!started || !session.play("wait\n")) return state.SkipWithError("switch failed");
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    if (savedFile(dir).empty()) return state.SkipWithError("the switches saved nothing");
    report(state, samples);
}

void bareDurableWrite(benchmark::State& state) {
    // The bytes a switch saves, taken from a game of the same kind.
    std::string bytes;
    {
        GameSession::dropShared();
        const fs::path dir = GameSession::scratchDir("switch-bytes");
        GameSession session(dir);
        session.play(std::string(GameSession::TO_TITLE) + "set isGameStated true\ngoto House02\nwait\n");
        std::ifstream in(savedFile(dir), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
    }
    if (bytes.empty()) return state.SkipWithError("no saved game to copy");
    const fs::path dir = GameSession::scratchDir("durable");
    fs::create_directories(dir);
    const fs::path file = dir / "store", temp = dir / "store.tmp";
    std::vector<double> samples;
    for (auto _ : state) {
        auto start = Clock::now();
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                 static_cast<ssize_t>(bytes.size());
        ok = ok && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && dfd >= 0 && ::fsync(dfd) == 0;
        if (dfd >= 0) ::close(dfd);
        if (!ok) return state.SkipWithError("durable write failed");
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    report(state, samples);
}

}  // namespace

BENCHMARK(gameSwitch)->Iterations(SWITCHES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bareDurableWrite)->Iterations(SWITCHES)->UseManualTime()->Unit(benchmark::kMillisecond);
