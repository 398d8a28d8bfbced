#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Shape.h"
#include "engine/core/Subscription.h"

/// The application root. When first placed on the stage it resets the managers, builds the three
/// layers over the 600 x 400 mask and shows the loading screen; after that it does nothing more.
///
/// It also owns the hook for whole-stage pointer input, `stageInput()`: whoever follows the
/// pointer across the whole application (a drag that may leave the object it began on, a tap
/// anywhere that closes a panel) listens there instead of on some object of the tree.
class Main : public engine::Container {
public:
    Main();
    ~Main() override;

    /// Whole-stage pointer input: every press, move, release and tap on the stage, wherever it
    /// lands (on an object or on nothing), unless a listener on its way stopped it, sent again
    /// from this dispatcher as a PointerEvent of the same type and point. Null while no
    /// application root is on the stage; its listeners go with the root, so release yours
    /// before, as every widget does when it leaves the stage.
    static engine::EventDispatcher* stageInput();

    /// Drops every manager, which hold timers, tweens and sounds of the platform; the program's
    /// end does this before the platform goes.
    static void shutDown();
    /// The ids of the music tracks registered at start-up.
    static std::vector<std::string_view> musicTrackIds();

    engine::Container& sceneStage() const { return *sceneStage_; }
    engine::Container& itemStage() const { return *itemStage_; }
    engine::Container& subtitle() const { return *subtitle_; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void onAdd();
    void hearStage(engine::Stage& stage);
    void stopHearingStage();
    void reset();
    void initGame();
    void installWorld();
    void createSubtitle();
    void createSceneStage();
    void createItemStage();
    void registerSounds();

    engine::Subscription addedListener_;
    std::shared_ptr<engine::Shape> sceneMask_;
    std::shared_ptr<engine::Container> sceneStage_;
    std::shared_ptr<engine::Container> itemStage_;
    std::shared_ptr<engine::Container> subtitle_;
    engine::EventDispatcher stageInput_;
    /// The stage whose pointer input is sent on, and its listeners there.
    std::vector<engine::Subscription> stageListeners_;
};
