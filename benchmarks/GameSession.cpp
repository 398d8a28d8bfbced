/*
 * Runs the whole game without a window and drives it by script. The constructor puts Main on the
 * platform's stage and gives the script runner callbacks into the headless front end for advancing
 * time and taking screenshots. play() hands the runner its text and collects its words in out_.
 * Benchmarks either share one session, which shared() makes on demand, or build their own after
 * dropShared().
 */
#include "GameSession.h"

#include <cstdio>
#include <cstdlib>

#include "Main.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Stage.h"
#include "engine/platform/Application.h"
#include "utils/ClipShorthands.h"

namespace fs = std::filesystem;

namespace {

engine::PlatformConfig configFor(const fs::path& dataDir, std::uint64_t seed) {
    // The error code keeps a failed removal or creation from throwing.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    engine::PlatformConfig config;
    config.resourceDir = GameSession::resourceDir();
    config.dataDir = dataDir;
    config.seed = seed;
    config.touch = false;
    return config;
}

}  // namespace

// CORVANE_RESOURCES, as the game reads it, so that the same figures can be taken of another set
// of assets (the art against placeholders).
fs::path GameSession::resourceDir() {
    const char* other = std::getenv("CORVANE_RESOURCES");
    // Unset and empty both fall back to the source directory.
    return other && *other ? fs::path(other) : fs::path(CORVANE_SOURCE_DIR);
}

namespace {
std::unique_ptr<GameSession> sharedSession;
}  // namespace

GameSession& GameSession::shared() {
    if (!sharedSession) {
        sharedSession = std::make_unique<GameSession>(scratchDir("shared"));
        sharedSession->play(TO_TITLE);
    }
    return *sharedSession;
}

void GameSession::dropShared() { sharedSession.reset(); }

fs::path GameSession::scratchDir(std::string_view name) {
    return fs::temp_directory_path() / "corvane-bench" / name;
}

GameSession::GameSession(const fs::path& dataDir, std::uint64_t seed)
    : platform_(configFor(dataDir, seed), engine::AssetLibrary::loadOrReport(
                                              resourceDir() / "assets", ClipShorthands::forGame())),
      headless_(platform_) {
    root_ = std::make_shared<Main>();
    platform_.stage().addChild(root_);
    probe_ = std::make_unique<GameAutomation>(*root_);
    runner_ = std::make_unique<engine::ScriptRunner>(
        platform_, *probe_,
        engine::ScriptRunner::FrontEnd{
            [this](double ms) { headless_.advance(ms); },
            [this](const std::string& path) { return headless_.screenshot(path); },
            [this] { return platform_.application().exitRequested(); }},
        out_);
}

GameSession::~GameSession() {
    // The runner refers to the probe and its callbacks use this session, so it goes first; the
    // stage is emptied and root_ let go before Main::shutDown().
    runner_.reset();
    platform_.stage().removeChildren();
    root_.reset();
    Main::shutDown();
}

bool GameSession::play(std::string_view script) {
    // Cleared so that a failure prints only this script's output.
    out_.str("");
    bool passed = runner_->run(script);
    if (!passed) std::fprintf(stderr, "bench script failed:\n%s\n", out_.str().c_str());
    return passed;
}

bool GameSession::show(std::string_view scene) {
    std::string name(scene);
    return play("goto " + name + "\nwait\n");
}
