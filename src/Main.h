#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Shape.h"

/// The application root. When first placed on the stage it resets the managers, builds the three
/// layers over the 600 x 400 mask and shows the loading screen; after that it does nothing more.
class Main : public engine::Container {
public:
    Main();

    /// Drops every manager, which hold timers, tweens and sounds of the platform; the program's
    /// end does this before the platform goes.
    static void shutDown();
    /// The ids of the music tracks registered at start-up.
    static std::vector<std::string_view> musicTrackIds();

    engine::Container& sceneStage() const { return *sceneStage_; }
    engine::Container& itemStage() const { return *itemStage_; }
    engine::Container& subtitle() const { return *subtitle_; }

private:
    void onAdd();
    void reset();
    void initGame();
    void installWorld();
    void createSubtitle();
    void createSceneStage();
    void createItemStage();
    void registerSounds();

    engine::ListenerId addedListener_ = 0;
    std::shared_ptr<engine::Shape> sceneMask_;
    std::shared_ptr<engine::Container> sceneStage_;
    std::shared_ptr<engine::Container> itemStage_;
    std::shared_ptr<engine::Container> subtitle_;
};
