#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Stage.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "engine/platform/VirtualClock.h"
#include "utils/ClipShorthands.h"

namespace testing_support {

/// A platform for one test, with a library built in code. Installs itself for the test's life.
class TestPlatform {
public:
    explicit TestPlatform(std::vector<engine::ClipDefinition> clips = {}, std::uint64_t seed = 1)
        : TestPlatform(libraryOf(std::move(clips)), seed) {}

    /// Changes a test makes to the platform's configuration (touch screen, network limits).
    using Adjust = std::function<void(engine::PlatformConfig&)>;

    TestPlatform(engine::AssetLibrary library, std::uint64_t seed, const Adjust& adjust = {}) {
        engine::PlatformConfig config;
        config.resourceDir = CORVANE_SOURCE_DIR;
        config.dataDir = freshDataDir();
        config.seed = seed;
        if (adjust) adjust(config);
        platform_ = std::make_unique<engine::Platform>(config, std::move(library));
    }

    /// A platform whose device has a finger touch screen, or has none, as the test says.
    static Adjust touchScreen(std::optional<bool> touch) {
        return [touch](engine::PlatformConfig& config) { config.touch = touch; };
    }

    ~TestPlatform() {
        if (!faultsExpected_) {
            for (const auto& fault : platform_->faults().reported())
                ADD_FAILURE() << "fault of the game's content: " << fault;
        }
        auto dir = platform_->config().dataDir;
        platform_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    engine::Platform& platform() { return *platform_; }
    /// The test provokes faults of content on purpose; without this any reported fault fails it.
    void expectContentFaults() { faultsExpected_ = true; }
    const std::filesystem::path& dataDir() const { return platform_->config().dataDir; }
    engine::Stage& stage() { return platform_->stage(); }
    /// Advances to exactly n frame ticks later.
    void ticks(int n) {
        std::int64_t due =
            engine::VirtualClock::tickTime(stage().tickCount() + static_cast<std::uint64_t>(n));
        platform_->advance(static_cast<double>(due - platform_->clock().micros()) / 1000.0);
    }
    void ms(double n) { platform_->advance(n); }

    /// A platform with the game's own asset library.
    static std::unique_ptr<TestPlatform> withGameAssets(std::uint64_t seed = 1,
                                                        const Adjust& adjust = {}) {
        auto library =
            engine::AssetLibrary::load(std::filesystem::path(CORVANE_SOURCE_DIR) / "assets",
                                       ClipShorthands::forGame());
        if (!library) throw std::runtime_error(library.error().message);
        return std::make_unique<TestPlatform>(std::move(library).value(), seed, adjust);
    }

    static engine::AssetLibrary libraryOf(std::vector<engine::ClipDefinition> clips) {
        engine::AssetLibrary library;
        for (auto& c : clips) library.add(std::move(c));
        return library;
    }

    /// A new empty directory for the stores of one test.
    static std::filesystem::path freshDataDir() {
        static int counter = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("corvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

private:
    std::unique_ptr<engine::Platform> platform_;
    bool faultsExpected_ = false;
};

}  // namespace testing_support
