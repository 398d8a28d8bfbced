/*
 * Gives tests of the game's scenes a fixture that loads the real world, texts and clips and builds
 * scenes on a stage. The constructor installs the world in the scene factory before a scene is
 * made. A test then applies a state, builds a scene and compares it with a table of expected
 * cases, since a scene takes its look from the state present when it is built.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Main.h"
#include "Scene.h"
#include "game/WorldTables.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Container.h"
#include "engine/core/Stage.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"
#include "support/TestPlatform.h"
#include "world/RuleBook.h"
#include "world/World.h"

namespace testing_support {

/// A child clip of a scene and where building the scene leaves it.
struct BuiltCase {
    const char* scene;
    // Becomes a std::string when the scene is built, so it must be an empty text and not null when
    // there is no room.
    const char* room;
    State state;
    const char* child;
    /// The frame the child rests on, or 0 for a child that must be playing (a turning fan).
    int frame;
    bool playing;
};

/// The game's own world, clips and texts, with scenes built on a real stage.
class WorldScenes : public ::testing::Test {
protected:
    WorldScenes() : tp(TestPlatform::withGameAssets()) {
        namespace fs = std::filesystem;
        TextContentManager::getInstance().init(layer, fs::path(CORVANE_SOURCE_DIR) / "content");
        // A world that fails to load is reported and not installed, so its value is never taken
        // from a failed result.
        auto world = World::load(fs::path(CORVANE_SOURCE_DIR) / "world");
        EXPECT_TRUE(world) << world.error().message;
        if (world)
            SceneFactory::installWorld(std::make_shared<const World>(std::move(world).value()),
                                       RuleBook::game());
        stageRoot = std::make_shared<engine::Container>();
        tp->stage().addChild(stageRoot);
    }
    ~WorldScenes() override { Main::shutDown(); }

    void apply(const State& state) { applyState(state); }
    // Returns null, after recording the failure, when the factory makes no scene, so callers have
    // to check. A scene that was made stays on the stage until the caller removes it.
    std::shared_ptr<Scene> build(const std::string& id, const std::string& room = "") {
        auto scene = SceneFactory::create(id, room);
        EXPECT_TRUE(scene) << id;
        if (scene) stageRoot->addChild(scene);
        return scene;
    }
    void tap(engine::DisplayObject& o) {
        engine::Point c = o.stageBounds().center();
        tp->stage().pointerDown(c);
        tp->stage().pointerUp(c);
    }

    // Names a case in failure messages, for example "Hall with section=2, isDogShown=true" for a
    // scene Hall and two fields.
    static std::string trace(const char* scene, const State& state) {
        std::string out = scene;
        for (std::size_t i = 0; i < state.size(); ++i) out += (i ? ", " : " with ") + state[i].first + "=" + state[i].second;
        return out;
    }

    void expectHotspots(const std::vector<HotspotCase>& table) { checkHotspots(table, *stageRoot); }

    void expectBuilt(const std::vector<BuiltCase>& table) {
        for (const BuiltCase& c : table) {
            SCOPED_TRACE(trace(c.scene, c.state) + ": " + c.child);
            // The state comes first, because it has to be in place while the scene is being built.
            apply(c.state);
            auto scene = build(c.scene, c.room);
            if (!scene) continue;
            // The name is tried as an item first and as an ordinary clip only if there is no such
            // item.
            engine::Clip* child = scene->getItem(c.child) ? scene->getItem(c.child) : scene->getClip(c.child);
            ASSERT_TRUE(child) << c.child;
            EXPECT_EQ(child->isPlaying(), c.playing);
            // A playing child has no fixed frame, so its row gives 0 and the frame is not
            // compared.
            if (c.frame) {
                EXPECT_EQ(child->currentFrame(), c.frame);
            }
            // Takes the scene away so the next case does not build on top of it.
            stageRoot->removeChild(scene.get());
        }
    }

    void expectCues(const std::vector<CueCase>& table) { checkCues(table, tp->platform().assets()); }

    std::unique_ptr<TestPlatform> tp;
    engine::Container layer;
    std::shared_ptr<engine::Container> stageRoot;
};

}  // namespace testing_support
