#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Main.h"
#include "Scene.h"
#include "engine/assets/ClipDefinition.h"
#include "engine/core/Container.h"
#include "engine/core/Stage.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"
#include "support/TestPlatform.h"
#include "world/RuleBook.h"
#include "world/World.h"

namespace testing_support {

/// Game-state fields set before a scene is built, as the saved game writes them.
using State = std::vector<std::pair<std::string, std::string>>;

/// A scene built in a state, the hotspots it shows and those it has taken out.
struct HotspotCase {
    const char* scene;
    const char* room;
    State state;
    std::vector<const char*> shown;
    /// Taken out of the picture for the life of the scene.
    std::vector<const char*> absent;
};

/// The frames on which the clip sends the cue, in order.
inline std::vector<int> cueFrames(const engine::ClipDefinition& clip, const std::string& cue) {
    std::vector<int> frames;
    for (int f = 1; f <= clip.frameCount(); ++f) {
        for (const auto& c : clip.frames[static_cast<std::size_t>(f - 1)].cues) {
            if (c == cue) frames.push_back(f);
        }
    }
    return frames;
}

/// The game's own world, clips and texts, with scenes built on a real stage.
class GameWorldStage : public ::testing::Test {
protected:
    GameWorldStage() : tp(TestPlatform::withGameAssets()) {
        namespace fs = std::filesystem;
        TextContentManager::getInstance().init(layer, fs::path(CORVANE_SOURCE_DIR) / "content");
        auto world = World::load(fs::path(CORVANE_SOURCE_DIR) / "world");
        EXPECT_TRUE(world) << world.error().message;
        if (world)
            SceneFactory::installWorld(std::make_shared<const World>(std::move(world).value()),
                                       RuleBook::game());
        stageRoot = std::make_shared<engine::Container>();
        tp->stage().addChild(stageRoot);
    }
    ~GameWorldStage() override { Main::shutDown(); }

    /// A fresh game state with the fields set, each read as its type reads it.
    void apply(const State& state) {
        GameStatus::reset();
        for (const auto& [name, value] : state) {
            auto type = GameStatus::fieldType(name);
            auto read = type ? GameValue::readAs(*type, value) : std::nullopt;
            ASSERT_TRUE(read) << name << " " << value;
            GameStatus::getInstance().set(name, *read);
        }
    }
    std::shared_ptr<Scene> build(const std::string& id, const std::string& room = "") {
        auto scene = SceneFactory::create(id, room);
        EXPECT_TRUE(scene) << id;
        if (scene) stageRoot->addChild(scene);
        return scene;
    }
    void checkHotspots(const std::vector<HotspotCase>& table) {
        for (const HotspotCase& c : table) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.room + (c.state.empty() ? "" : " with " + c.state[0].first));
            apply(c.state);
            auto scene = build(c.scene, c.room);
            if (!scene) continue;
            for (const char* name : c.shown) {
                engine::DisplayObject* o = scene->getDisplayItem(name);
                EXPECT_TRUE(o && o->visible()) << name << " is not shown";
            }
            for (const char* name : c.absent) EXPECT_EQ(scene->getDisplayItem(name), nullptr) << name;
            stageRoot->removeChild(scene.get());
        }
    }
    void tap(engine::DisplayObject& o) {
        engine::Point c = o.stageBounds().center();
        tp->stage().pointerDown(c);
        tp->stage().pointerUp(c);
    }

    std::unique_ptr<TestPlatform> tp;
    engine::Container layer;
    std::shared_ptr<engine::Container> stageRoot;
};

}  // namespace testing_support
