// The program: parses the command line, sets up the platform and the game, and hands control to
// the window or, with --headless, to the automation script.

#include "Main.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/DataPaths.h"
#include "automation/GameAutomation.h"
#include "constants/Game.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/MusicSynth.h"
#include "engine/automation/ScriptFile.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Stage.h"
#include "engine/frontend/HeadlessFrontEnd.h"
#include "engine/frontend/WindowFrontEnd.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "managers/ScoreSettings.h"
#include "utils/ClipShorthands.h"

namespace fs = std::filesystem;

namespace {

// A reason that ends start-up: one line on the console and, for a player at a window, a box.
int refuseToStart(const std::string& reason, bool inWindow) {
    std::fprintf(stderr, "corvane: %s\n", reason.c_str());
    if (inWindow) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Corvane", reason.c_str(), nullptr);
    // Status 2 marks a start that failed, apart from the 1 of a script that did not pass.
    return 2;
}

// Without a display the window would open nowhere and the game would run unseen.
bool displayAvailable() {
    // SDL_VIDEODRIVER counts because it can name a driver that needs neither X11 nor Wayland, such
    // as SDL's dummy one. A variable set to nothing counts as unset.
    for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(variable); value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The braces build the vector from the range after argv[0]: with argc 3 it holds argv[1] and
    // argv[2].
    auto parsed = CommandLine::parse({argv + 1, argv + argc}, Options{});
    if (!parsed) {
        std::fprintf(stderr, "corvane: %s\n", parsed.error().message.c_str());
        std::fputs(CommandLine::usage().c_str(), stderr);
        return 2;
    }
    const Options& options = parsed.value();
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("corvane %s\n", CORVANE_VERSION);
        return 0;
    }
    // Read before a window or the platform exists, so an unreadable script ends the run with
    // nothing to undo.
    std::optional<std::string> script;
    if (options.script) {
        engine::Result<std::string> read = engine::ScriptFile::read(*options.script);
        if (!read) return refuseToStart(read.error().message, false);
        script = std::move(read).value();
    }
    const bool inWindow = !options.headless;
    if (inWindow && !displayAvailable()) {
        return refuseToStart(
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
            "--headless --script FILE plays without one",
            false);
    }
    const fs::path resources = DataPaths::resourceDir();
    // Checked ahead of loading the assets, so that a missing folder is reported by name and, at a
    // window, in a message box.
    if (auto readable = DataPaths::checkResources(resources); !readable)
        return refuseToStart(readable.error().message, inWindow);
    auto dataDir = options.dataDir ? engine::Result<fs::path>(*options.dataDir)
                                   : DataPaths::defaultDataDir();
    if (!dataDir) return refuseToStart(dataDir.error().message, inWindow);

    // Handed over before Main is made, so the command line's values are in place when the game is
    // built.
    ScoreSettings::setCommandLine(options.scoreHost, options.scoreKey);
    engine::AssetLibrary assets =
        engine::AssetLibrary::loadOrReport(resources / "assets", ClipShorthands::forGame());
    engine::PlatformConfig config;
    config.resourceDir = resources;
    config.dataDir = dataDir.value();
    config.stageWidth = Game::STAGE_WIDTH;
    config.stageHeight = Game::STAGE_HEIGHT;
    // Without a given seed every run draws its own; a run that has to repeat another's random
    // choices needs the seed passed in. A given 0 is a seed like any other.
    config.seed = options.seed.value_or(std::random_device{}());
    // Headless runs have no touch screen unless told; the window asks the device.
    config.touch =
        options.headless ? std::optional<bool>(options.touch.value_or(false)) : options.touch;
    std::error_code ec;
    fs::create_directories(config.dataDir, ec);

    // Declared outside the block so that it outlives the platform, which is destroyed at the
    // block's closing brace.
    int status = 0;
    {
        // The assets are moved from here and must not be used afterwards; config is still read
        // below for the music folder.
        engine::Platform platform(config, std::move(assets));
        // The window plays sound; headless runs keep the platform's silent device, which records
        // every level. The backend must be in place before the game registers its music; the
        // sound device itself opens once the first frame is shown.
        if (!options.headless) {
            auto music = engine::MusicSynth::loadOrReport(config.resourceDir / "assets" / "music" /
                                                          "tracks.xml");
            platform.setAudio(std::make_unique<engine::MixerAudio>(
                std::move(music), &platform.clock(), config.resourceDir / "assets" / "music",
                engine::MixerAudio::Opening::AtFirstUpdate));
        }
        auto root = std::make_shared<Main>();
        platform.stage().addChild(root);
        // The probe keeps a plain reference to the root. Being declared after it, the probe is
        // destroyed first.
        GameAutomation probe(*root);

        if (options.headless) {
            engine::HeadlessFrontEnd headless(platform);
            // The three functions let the runner advance time, take a picture and ask whether the
            // game wants to end. They hold references to the front end and the platform, so both
            // must be declared before the runner.
            engine::ScriptRunner runner(
                platform, probe,
                {[&](double ms) { headless.advance(ms); },
                 [&](const std::string& path) { return headless.screenshot(path); },
                 [&] { return platform.application().exitRequested(); }},
                std::cout);
            runner.setStrict(options.strict);
            status = runner.run(*script) ? 0 : 1;
        } else {
            engine::WindowFrontEnd window(platform);
            // Without a configuration directory the window gets no settings file and opens all the
            // same.
            if (auto configDir = DataPaths::configDir()) window.setSettingsFile(*configDir / "window.conf");
            window.setIconFile(resources / "corvane.svg");
            // Takes the same way into the stage as GameAutomation::type(), so typed and scripted
            // text end up in the same place.
            window.setTextInputHandler(
                [&](std::string_view text) { platform.stage().typeText(text); });
            if (auto opened = window.open(); !opened) {
                std::fprintf(stderr, "%s\n", opened.error().message.c_str());
                // No return here: a window that fails to open still passes through
                // Main::shutDown() below.
                status = 2;
            } else if (script) {
                // The script runs here against the real window, and it is the window's being
                // closed, not an exit request, that is reported to the runner. The program ends
                // with the script and does not go on to runUntilClosed().
                engine::ScriptRunner runner(
                    platform, probe,
                    {[&](double ms) { window.advance(ms); },
                     [&](const std::string& path) { return window.screenshot(path); },
                     [&] { return window.closed(); }},
                    std::cout);
                runner.setStrict(options.strict);
                status = runner.run(*script) ? 0 : 1;
            } else {
                window.runUntilClosed();
            }
        }
        // Every branch above comes through here, and it has to stay inside the block, while the
        // platform and its stage still exist.
        Main::shutDown();
    }
    return status;
}
