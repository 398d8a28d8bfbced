#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string_view>

#include "automation/GameAutomation.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/frontend/HeadlessFrontEnd.h"
#include "engine/platform/Platform.h"

class Main;

/// The whole game as the headless program runs it, with the game's own assets and texts, for
/// benchmarks to drive with script steps. One session at a time, like the program.
class GameSession {
public:
    /// A fresh device whose stores live in `dataDir` (emptied first), the game just started.
    explicit GameSession(const std::filesystem::path& dataDir, std::uint64_t seed = 3);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// As a player starts: the loading screen, English, the title screen.
    static constexpr std::string_view TO_TITLE = "wait\ntap enBtn\nwait\n";

    /// Plays script text; false (with the driver's words on stderr) when a step failed.
    bool play(std::string_view script);
    /// Goes to a screen by its class name ("LoadScene", "StartScene", "House02", ...) and lets it
    /// settle until it waits for the player.
    bool show(std::string_view scene);

    engine::Platform& platform() { return platform_; }

    /// The session most benchmarks share, made on first use and taken to the title screen; drop() ends it, so that the next
    /// benchmark that needs a fresh device can make its own.
    static GameSession& shared();
    static void dropShared();
    /// A scratch directory for the stores of a session.
    static std::filesystem::path scratchDir(std::string_view name);
    /// Where the packaged files are.
    static std::filesystem::path resourceDir();

private:
    engine::Platform platform_;
    std::shared_ptr<Main> root_;
    std::unique_ptr<GameAutomation> probe_;
    engine::HeadlessFrontEnd headless_;
    std::ostringstream out_;
    std::unique_ptr<engine::ScriptRunner> runner_;
};
