#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/GameProbe.h"
#include "engine/core/Result.h"

namespace engine {

class Platform;

/// Plays an automation script against the running game, step by step, as a player would: taps go
/// through hit testing at the centre of their object, time passes only when a step lets it.
/// Stops at the first failing step with "FAIL line N: STEP: REASON" and a dump of what is shown.
class ScriptRunner : private ScriptSteps {
public:
    /// How the front end lets game time pass (at once when headless, in real time in a window)
    /// and takes a picture of the stage.
    struct FrontEnd {
        std::function<void(double ms)> advance;
        std::function<Result<bool>(const std::string& path)> screenshot;
        /// Whether the front end was closed meanwhile (the window's close button).
        std::function<bool()> closed;
    };

    ScriptRunner(Platform& platform, GameProbe& game, FrontEnd frontEnd, std::ostream& out);

    /// A strict run fails at the first step during or before which the game reported a fault of
    /// its own content (a missing hotspot, label, class, key or row).
    void setStrict(bool strict) { strict_ = strict; }

    /// Runs the script text; returns true if every step passed.
    bool run(std::string_view script);
    /// Runs one step; used by run and by tests.
    Result<bool> step(std::string_view line);
    /// What the game shows now: scene id, visible hotspots, subtitle and items.
    void printState();

private:
    Result<bool> tap(const std::string& path) override;
    Result<bool> wait(double seconds) override;
    void tick() override;
    void pointerDown(Point p) override;
    void pointerMove(Point p) override;
    void pointerUp(Point p) override;
    Result<bool> expect(const std::vector<std::string>& words, std::string_view rest);
    Result<bool> key(const std::vector<std::string>& words);
    Result<bool> app(const std::vector<std::string>& words);
    Result<DisplayObject*> resolve(const std::string& path);
    bool idle();
    /// In a strict run, the first fault of content reported since the last step.
    std::optional<std::string> newContentFault();

    Platform& platform_;
    GameProbe& game_;
    FrontEnd frontEnd_;
    std::ostream& out_;
    bool strict_ = false;
    std::size_t faultsSeen_ = 0;
};

}  // namespace engine
