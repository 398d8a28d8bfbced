#pragma once

#include <string>
#include <vector>

#include "world/WorldRows.h"

class Scene;
namespace engine {
class DisplayObject;
}

/// Carries out the rows of the world description for one scene: picks the branch whose
/// condition holds and performs its action.
class ReactionRunner {
public:
    /// The action of the first branch that holds for the scene, or null.
    static const Action* choose(const Reaction& reaction, const Scene& scene);
    /// Chooses and performs. `tapped` is the hotspot tapped, which a take hides.
    static void run(const Reaction& reaction, Scene& scene, engine::DisplayObject* tapped);
    /// Runs each reaction of a scene's set-up in turn.
    static void runAll(const std::vector<Reaction>& reactions, Scene& scene);
    static void perform(const Action& action, Scene& scene, engine::DisplayObject* tapped);
    /// Everything an action does but its switch, in order: set, remove, take, give, frame, stop,
    /// hide, show, say, rule.
    /// `usedItem` is what "*" removes (the item used or burned, in an item rule).
    static void performEffects(const Action& action, Scene& scene, engine::DisplayObject* tapped,
                               std::string_view usedItem = {});
    /// Switches from the scene to a new scene built by the registry; a target the registry cannot
    /// build is reported as a fault of the content and the scene stays.
    static void go(Scene& from, const GoTo& go);
};
