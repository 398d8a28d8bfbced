#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Scene;
namespace engine {
class DisplayObject;
}

/// The named rules: what no row of the world description can say (a puzzle, a gift given in
/// steps, a door that depends on four things). A row calls one by name (`rule="greenDoor"`); the
/// consistency check knows every name, so a misspelt rule is found by the tests.
class RuleBook {
public:
    /// A rule runs for the scene that asks; `tapped` is the hotspot tapped, if any.
    using Rule = std::function<void(Scene& scene, engine::DisplayObject* tapped)>;

    /// The rules of the game.
    static RuleBook game();

    void add(std::string name, Rule rule);
    bool has(std::string_view name) const { return rules_.find(name) != rules_.end(); }
    /// Runs the rule; false if there is none of that name.
    bool run(std::string_view name, Scene& scene, engine::DisplayObject* tapped) const;

private:
    std::map<std::string, Rule, std::less<>> rules_;
};
