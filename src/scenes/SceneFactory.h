#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RuleBook;
class Scene;
class World;

/// The one registry of scenes: a scene's registry key is its class name, the name the game
/// state saves as the current scene and from which Continue Game builds it again. Places,
/// close-ups and cutscenes come from the installed world description; the screens with rules of
/// their own are C++ classes listed here.
class SceneFactory {
public:
    static bool exists(std::string_view className);
    /// Whether the name is a place (close-ups and the map included) or a cutscene: the only
    /// scenes a saved game can continue into.
    static bool isPlaceOrCutscene(std::string_view className);
    /// A new scene, or null if nothing is registered under that name.
    static std::shared_ptr<Scene> create(std::string_view className,
                                         const std::string& roomId = "");

    /// Installs the world description and its rules; the game does this once at start-up.
    static void installWorld(std::shared_ptr<const World> world, RuleBook rules);
    static void uninstallWorld();
    /// The installed world (empty when none is installed).
    static const World& world();
    static const RuleBook& rules();
    /// The scenes that are C++ classes, in registry order.
    static std::vector<std::string_view> classNames();
};
