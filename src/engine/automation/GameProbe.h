#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Result.h"

namespace engine {

class DisplayObject;

/// What a game's own steps may do as a player would: tap, press, move and release the pointer,
/// and let game time pass, on the same front end as the script's other steps.
class ScriptSteps {
public:
    virtual ~ScriptSteps() = default;
    /// As the step `tap PATH`.
    virtual Result<bool> tap(const std::string& path) = 0;
    /// As the step `wait SECONDS`.
    virtual Result<bool> wait(double seconds) = 0;
    /// Lets exactly one frame tick pass.
    virtual void tick() = 0;
    virtual void pointerDown(Point p) = 0;
    virtual void pointerMove(Point p) = 0;
    virtual void pointerUp(Point p) = 0;
};

/// What the automation driver needs to know of, and do to, the game that runs on the engine.
/// The engine drives input and time; the game answers for its own state.
class GameProbe {
public:
    virtual ~GameProbe() = default;

    /// The id of the scene showing or being entered.
    virtual std::string sceneId() = 0;
    /// The object a path starts from: "" for the current scene's main clip, or a root such as
    /// "@items" for the layers above the scene. Null if that root does not exist now.
    virtual DisplayObject* pathRoot(std::string_view root) = 0;
    /// Paths of the current scene's visible hotspots.
    virtual std::vector<std::string> hotspotPaths() = 0;
    /// The subtitle layer's text without markup.
    virtual std::string subtitle() = 0;
    /// The item list, newest first.
    virtual std::vector<std::string> items() = 0;
    /// Whether the game waits for the player, as far as the game can tell (no switch under way,
    /// the scene takes input and stands still, no panel fade, glide, presentation or request).
    virtual bool waitingForPlayer() = 0;

    /// `expect` checks other than paths and scenes: "state", "items", "has", "lacks", "subtitle",
    /// "remark", "music". Returns an error that says what differs.
    virtual Result<bool> expect(std::string_view what, const std::vector<std::string>& args) = 0;
    /// The words of the steps the game adds to the script language (its own commands).
    virtual std::vector<std::string_view> commands() const = 0;
    /// Runs one of the game's own steps, named by a word of `commands()`; a step that plays as a
    /// player does (the inventory sequences) plays through `steps`.
    virtual Result<bool> command(std::string_view verb, const std::vector<std::string>& args,
                                 ScriptSteps& steps) = 0;
    /// Types into the focused text input, one change per character.
    virtual Result<bool> type(std::string_view text) = 0;
};

}  // namespace engine
