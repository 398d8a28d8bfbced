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

#include "automation/GameAutomation.h"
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

namespace fs = std::filesystem;

namespace {

struct Options {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<fs::path> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<bool> touch;
};

const char* const USAGE =
    "usage: corvane [--headless] [--data-dir DIR] [--seed N] [--touch|--no-touch] [--script FILE]\n"
    "  FILE - reads the script from standard input; --headless needs --script.\n";

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch" || a == "--no-touch") {
            o.touch = a == "--touch";
        } else if (a == "--script" || a == "--data-dir" || a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--script") o.script = *v;
            if (a == "--data-dir") o.dataDir = fs::path(*v);
            if (a == "--seed") {
                char* end = nullptr;
                o.seed = std::strtoull(v->c_str(), &end, 10);
                if (v->empty() || *end != '\0') return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (o.headless && !o.script) return std::nullopt;
    return o;
}

fs::path executableDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

// The packaged files (assets/, content/) lie beside the build directory in the source tree, or
// where CORVANE_RESOURCES says.
fs::path resourceDir() {
    if (const char* env = std::getenv("CORVANE_RESOURCES")) return env;
    fs::path beside = executableDir().parent_path();
    if (fs::exists(beside / "assets" / "library")) return beside;
    return fs::path(CORVANE_SOURCE_DIR);
}

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "corvane";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "corvane";
    }
    return fs::current_path() / "corvane-data";
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::optional<std::string> script;
    if (options->script) {
        engine::Result<std::string> read = engine::ScriptFile::read(*options->script);
        if (!read) {
            std::fprintf(stderr, "%s\n", read.error().message.c_str());
            return 2;
        }
        script = std::move(read).value();
    }

    engine::AssetLibrary assets = engine::AssetLibrary::loadOrReport(resourceDir() / "assets");
    engine::PlatformConfig config;
    config.resourceDir = resourceDir();
    config.dataDir = options->dataDir.value_or(defaultDataDir());
    config.seed = options->seed.value_or(std::random_device{}());
    // Headless runs have no touch screen unless told; the window asks the device.
    config.touch =
        options->headless ? std::optional<bool>(options->touch.value_or(false)) : options->touch;
    std::error_code ec;
    fs::create_directories(config.dataDir, ec);

    int status = 0;
    {
        engine::Platform platform(config, std::move(assets));
        // The window plays sound; headless runs keep the platform's silent device, which records
        // every level. The device must be in place before the game registers its music.
        if (!options->headless) {
            auto music = engine::MusicSynth::loadOrReport(config.resourceDir / "assets" / "music" /
                                                          "tracks.xml");
            platform.setAudio(
                std::make_unique<engine::MixerAudio>(std::move(music), &platform.clock()));
        }
        auto root = std::make_shared<Main>();
        platform.stage().addChild(root);
        GameAutomation probe(*root);

        if (options->headless) {
            engine::HeadlessFrontEnd headless(platform);
            engine::ScriptRunner runner(
                platform, probe,
                {[&](double ms) { headless.advance(ms); },
                 [&](const std::string& path) { return headless.screenshot(path); },
                 [&] { return platform.application().exitRequested(); }},
                std::cout);
            status = runner.run(*script) ? 0 : 1;
        } else {
            engine::WindowFrontEnd window(platform);
            window.setTextInputHandler(
                [&](std::string_view text) { platform.stage().typeText(text); });
            if (auto opened = window.open(); !opened) {
                std::fprintf(stderr, "%s\n", opened.error().message.c_str());
                status = 2;
            } else if (script) {
                engine::ScriptRunner runner(
                    platform, probe,
                    {[&](double ms) { window.advance(ms); },
                     [&](const std::string& path) { return window.screenshot(path); },
                     [&] { return window.closed(); }},
                    std::cout);
                status = runner.run(*script) ? 0 : 1;
            } else {
                window.runUntilClosed();
            }
        }
        Main::shutDown();
    }
    return status;
}
