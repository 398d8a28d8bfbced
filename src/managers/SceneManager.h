#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Subscription.h"
#include "engine/platform/Timer.h"
#include "utils/SingleInstance.h"

class Scene;
namespace engine {
class Container;
}

/// Carries out every change of screen after the loading screen: the leaving scene plays its exit
/// and is removed, after a pause of 100 ms the new one is added and plays its entry. The listeners
/// and the timer in place are the state.
///
/// One switch at a time: a switch asked for while another is under way (from its start to the
/// end of the new scene's entry) is refused with a line on stderr, and so are a switch from a
/// scene that is not on the stage and a `switchDirect` before any switch, which has no scene to
/// leave. The switch under way ends as it would have,
/// so the stage is never left without a scene. Nothing is queued.
class SceneManager {
public:
    /// The pause between the removal of the old scene and the entry of the new one.
    static constexpr double SWITCH_PAUSE_MS = 100;

    static SceneManager& getInstance();
    static void reset();

    /// Starts a switch; false (and nothing done) when it is refused.
    bool switchScene(std::shared_ptr<Scene> outScene, std::shared_ptr<Scene> inScene,
                     std::string outId = "", std::string inId = "");
    /// A switch away from the current scene, for callers that are not scenes.
    bool switchDirect(std::shared_ptr<Scene> inScene, std::string outId = "",
                      std::string inId = "");
    void hideArrows();
    void showArrows();

    /// The id of the scene being entered or shown, or none before the first switch.
    std::optional<std::string> currentSceneId() const;
    Scene* inScene() const { return inScene_.get(); }
    Scene* outScene() const { return outScene_.get(); }
    /// Whether a switch is between its start and the end of the new scene's entry.
    bool switching() const;

private:
    friend class SingleInstance<SceneManager>;
    SceneManager() = default;
    /// Drops the listeners of a switch under way.
    void stopListening();
    static void refuse(const Scene* inScene, std::string_view why);
    void outSceneFinished();
    void showInScene();
    void inSceneEntered();

    std::shared_ptr<Scene> outScene_;
    std::shared_ptr<Scene> inScene_;
    std::string outId_;
    std::string inId_;
    std::weak_ptr<engine::Container> parentStage_;
    engine::Subscription outListener_;
    engine::Subscription inListener_;
    engine::Timer pause_;
    bool entering_ = false;
};
