#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/widgets/Button.h"
#include "engine/core/Container.h"
#include "engine/core/Subscription.h"
#include "engine/platform/Timer.h"
#include "engine/timeline/Clip.h"

/// Base of every screen. A scene owns one clip from the asset library (its main clip), plays
/// its entry and exit segments by label, hears the clip's cues and finds its hotspots by name.
/// Scenes are built fresh for every visit and thrown away when they leave the stage.
class Scene : public engine::Container {
public:
    /// Cues every scene clip emits at the end of its entry and exit segments.
    static constexpr std::string_view FINISHED_INTRO = "FINISHED_INTRO";
    static constexpr std::string_view FINISHED_OUTRO = "FINISHED_OUTRO";
    /// The frame from which a clip without the requested exit label plays its exit.
    static constexpr int OUTRO_FALLBACK_FRAME = 17;

    explicit Scene(std::string roomId = "");
    ~Scene() override;

    /// The scene id: by convention the class name ("map" for the area map).
    const std::string& id() const { return id_; }
    const std::string& roomId() const { return roomId_; }
    /// The scene's registry key, from which the scene factory builds it again: its class name,
    /// or the id of its row in the world description. The scene id unless set apart.
    const std::string& sceneClassName() const { return sceneClass_.empty() ? id_ : sceneClass_; }
    engine::Clip* mainMovie() const { return mainMovie_.get(); }

    /// Plays the entry segment "INTRO" + id; the scene's children take no input until it ends.
    virtual void playIntro(const std::string& id = "");
    /// Plays the exit segment "OUTRO" + id, or from frame 17 when the clip lacks that label.
    virtual void playOutro(const std::string& id = "");
    /// Whether the scene is still busy with something the player waits for (a request under
    /// way, a panel coming in), although its clip stands still.
    virtual bool busy() const { return false; }
    virtual void hideArrows() {}
    virtual void showArrows() {}

    // Look-ups by child name: top-level children of the main clip, and children of its "bg".
    engine::Button* getBtn(std::string_view name) const;
    engine::Clip* getClip(std::string_view name) const;
    engine::DisplayObject* getDisplayItem(std::string_view name) const;
    engine::Button* getItemBtn(std::string_view name) const;
    engine::Clip* getItem(std::string_view name) const;
    engine::Clip* background() const;

protected:
    /// Sets the id and main clip, hears its entry and exit cues, and wires the hotspots. Called
    /// by every concrete scene from its constructor.
    void initScene(std::string id, std::shared_ptr<engine::Clip> clip);
    /// A new clip of a library class; a missing class is a fault of our own data.
    static std::shared_ptr<engine::Clip> createClip(std::string_view className);
    virtual void initButtons() {}
    virtual void introFinished();
    virtual void outroFinished();
    /// Leaving the stage: subclasses release their own listeners, then call the base.
    virtual void removedHandler();
    void setRoomId(std::string roomId) { roomId_ = std::move(roomId); }
    /// For scenes whose id is not their registry key (the map's id is "map").
    void setSceneClassName(std::string name) { sceneClass_ = std::move(name); }

private:
    void onRemovedFromStage() final;

    std::string id_;
    std::string roomId_;
    std::string sceneClass_;
    std::shared_ptr<engine::Clip> mainMovie_;
    /// Finishes an entry or exit that the clip cannot play.
    engine::Timer missingSegment_;
    engine::Subscription introListener_;
    engine::Subscription outroListener_;
};
