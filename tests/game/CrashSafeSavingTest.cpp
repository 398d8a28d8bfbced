#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/NamedStore.h"
#include "engine/platform/StoreFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::NamedStore;

namespace {

/// The optimised game when it has been built (it saves many times faster than the sanitized
/// one, so more kills land in a save), else the one built with these tests.
fs::path gameBinary() {
    const fs::path optimised = fs::path(CORVANE_SOURCE_DIR) / "build" / "corvane";
    return fs::exists(optimised) ? optimised : fs::path(CORVANE_BINARY);
}

/// A game in progress that switches between two places, and so saves, thousands of times.
void writeSwitchingPlay(const fs::path& file) {
    std::ofstream out(file);
    out << "wait\ntap enBtn\nwait\nset isGameStated true\n";
    for (int i = 0; i < 1500; ++i) out << "goto House01\nwait\ngoto House02\nwait\n";
}

pid_t startGame(const fs::path& binary, const fs::path& data, const fs::path& play) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "1", "--data-dir",
                data.c_str(), "--script", play.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void killGame(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

/// Whether `saved` is one whole saved game of the play: its pieces, the scene being entered
/// among them, and the item list last.
bool wholeSave(const std::string& saved) {
    if (!saved.starts_with("&")) return false;
    const bool scene = saved.find("&currentSceneId=House01&") != std::string::npos ||
                       saved.find("&currentSceneId=House02&") != std::string::npos;
    const std::size_t items = saved.rfind("&items=");
    return scene && items != std::string::npos && saved.find('&', items + 1) == std::string::npos;
}

class CrashSafeSaving : public ::testing::Test {
protected:
    void SetUp() override { writeSwitchingPlay(dir_ / "play.txt"); }

    /// Runs `instances` games on one data directory, kills each at its own random instant, and
    /// checks what a next start would find, `kills` times over.
    void killAndCheck(int rounds, int instances) {
        const fs::path binary = gameBinary();
        const fs::path data = dir_ / "data";
        std::mt19937 random(20240611);
        // Start-up takes about 50 ms; after it a save comes every 10 ms or so.
        std::uniform_int_distribution<int> instant(20, 150);
        int inWrite = 0;
        int changed = 0;
        bool saved = false;
        std::string last;
        for (int round = 0; round < rounds; ++round) {
            std::vector<pid_t> games;
            std::vector<int> at;
            for (int i = 0; i < instances; ++i) {
                games.push_back(startGame(binary, data, dir_ / "play.txt"));
                at.push_back(instant(random));
            }
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < instances; ++i) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(at[i]));
                killGame(games[i]);
            }

            // Where the kills landed: a temporary file left means inside a write.
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(data, ec)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with(engine::store_files::temporaryPrefixFor("corvane2.store"))) {
                    ++inWrite;
                    break;
                }
            }
            testing::internal::CaptureStderr();
            NamedStore store = NamedStore::open(data, "corvane2");
            NamedStore install = NamedStore::open(data, "INSTALL");
            const std::string report = testing::internal::GetCapturedStderr();
            ASSERT_EQ(report, "") << "round " << round;
            std::optional<std::string> now = store.get("savedata");
            ASSERT_TRUE(now || !saved) << "round " << round << ": the saved game is gone";
            if (!now) continue;
            ASSERT_TRUE(wholeSave(*now)) << "round " << round << ": " << *now;
            changed += *now != last;
            last = *now;
            saved = true;
        }
        ASSERT_TRUE(saved) << "no kill came after a save";
        std::printf(
            "%d rounds of %d instance(s) killed: a whole store every time; %d kills "
            "inside a write, %d rounds with a newer save\n",
            rounds, instances, inWrite, changed);
    }

    testing_support::TempDir temp_{"crash-safe"};
    const fs::path& dir_ = temp_.path();
};

TEST_F(CrashSafeSaving, KilledGameLeavesAWholeOldOrNewSave) { killAndCheck(200, 1); }

TEST_F(CrashSafeSaving, TwoKilledGamesOnOneDataDirectoryLeaveAWholeSave) { killAndCheck(100, 2); }

}  // namespace
