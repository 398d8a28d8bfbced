#pragma once

#include <memory>
#include <string>
#include <string_view>

class Scene;

/// Builds a scene from its class name and optional room argument, as Continue Game does.
class SceneFactory {
public:
    static bool exists(std::string_view className);
    /// Whether the class is a place (close-ups and the map included) or a cutscene: the only
    /// scenes a saved game can continue into.
    static bool isPlaceOrCutscene(std::string_view className);
    /// A new scene, or null if no scene class has that name.
    static std::shared_ptr<Scene> create(std::string_view className,
                                         const std::string& roomId = "");
};
