#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Stage.h"
#include "engine/platform/ContentFaults.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/NamedStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/TweenRunner.h"
#include "engine/platform/VirtualClock.h"
#include "engine/text/FontSet.h"

namespace engine {

namespace {
// The one installed platform, as a process has one operating system.
Platform* installedPlatform = nullptr;
}  // namespace

Platform::Platform(PlatformConfig config, AssetLibrary assets)
    : config_(std::move(config)),
      clock_(std::make_unique<VirtualClock>()),
      scheduler_(std::make_unique<Scheduler>(*clock_)),
      tweens_(std::make_unique<TweenRunner>(*clock_)),
      random_(std::make_unique<Random>(config_.seed)),
      assets_(std::make_unique<AssetLibrary>(std::move(assets))),
      faults_(std::make_unique<ContentFaults>()),
      fonts_(std::make_unique<FontSet>()),
      stage_(std::make_shared<Stage>(config_.stageWidth, config_.stageHeight)),
      application_(std::make_unique<Application>()),
      audio_(std::make_unique<SilentAudio>(clock_.get())) {
    assert(!installedPlatform && "only one platform can be installed at a time");
    installedPlatform = this;
}

Platform::~Platform() {
    // Take the tree down first: objects leaving the stage may still reach the platform.
    stage_->removeChildren();
    for (auto& [name, store] : stores_) {
        if (store->unsaved()) store->flush();
    }
    installedPlatform = nullptr;
}

HttpClient& Platform::http() {
    if (!http_) http_ = std::make_unique<HttpClient>(config_.network);
    return *http_;
}

bool Platform::networkBusy() const { return http_ && http_->outstanding() > 0; }

bool Platform::hasTouchScreen() const {
    if (config_.touch) return *config_.touch;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

void Platform::setAudio(std::unique_ptr<AudioBackend> audio) {
    if (audio) audio_ = std::move(audio);
}

NamedStore& Platform::store(std::string_view name) {
    auto it = stores_.find(name);
    if (it == stores_.end()) {
        auto opened = std::make_unique<NamedStore>(NamedStore::open(config_.dataDir, name));
        it = stores_.emplace(std::string(name), std::move(opened)).first;
    }
    return *it->second;
}

Platform& Platform::get() {
    assert(installedPlatform && "no platform installed");
    return *installedPlatform;
}

bool Platform::installed() { return installedPlatform != nullptr; }

// Frame order: at an instant where a frame tick falls due, network answers are delivered, the
// stage ticks (enterFrame, then timelines and their cues) and tweens step; then the timers that
// fall due at that instant run. So a jump made by a timer shows its frame until the next tick,
// as a jump made by a tap does, and never only for the instant before a tick moves it on.

bool Platform::atRest() const {
    return stage_->standsStill() && tweens_->size() == 0 && !networkBusy();
}

bool Platform::skipTicks(std::int64_t before, std::int64_t until) {
    const std::int64_t last = std::min(before - 1, until);
    const std::uint64_t now = stage_->tickCount();
    // The last tick due by `last`: tickTime rounds down, so step from an estimate.
    auto n = static_cast<std::uint64_t>(last / 1'000'000 * VirtualClock::FRAME_RATE);
    while (VirtualClock::tickTime(n + 1) <= last) ++n;
    if (n <= now) return false;
    stage_->skipTicks(n - now);
    clock_->setMicros(std::max(clock_->micros(), VirtualClock::tickTime(n)));
    return true;
}

void Platform::advance(double ms) {
    if (!(ms > 0) || !(ms <= LONGEST_ADVANCE_MS)) return;
    const std::int64_t step = std::llround(ms * 1000.0);
    // Some three hundred thousand years of game time: the clock stops rather than wrap.
    if (clock_->micros() > std::numeric_limits<std::int64_t>::max() - step) return;
    const std::int64_t target = clock_->micros() + step;
    for (;;) {
        std::int64_t nextTick = VirtualClock::tickTime(stage_->tickCount() + 1);
        std::optional<std::int64_t> nextTimer = scheduler_->nextDue();
        std::int64_t next = nextTimer ? std::min(*nextTimer, nextTick) : nextTick;
        if (next > target) break;
        // A scene at rest for a long time costs next to nothing; two ticks are not worth a look.
        const bool tickFirst = !nextTimer || *nextTimer > nextTick;
        if (tickFirst && next + 2'000'000 / VirtualClock::FRAME_RATE < target && atRest() &&
            skipTicks(nextTimer.value_or(target + 1), target)) {
            continue;
        }
        clock_->setMicros(std::max(next, clock_->micros()));
        if (nextTimer && *nextTimer < nextTick) {
            scheduler_->runDue();
        } else {
            // Network answers that have arrived are handed to the game at the tick.
            if (http_) http_->deliver();
            stage_->tick();
            tweens_->step();
        }
    }
    clock_->setMicros(target);
}

}  // namespace engine
