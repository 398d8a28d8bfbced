#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Main.h"
#include "Scene.h"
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

/// Fields of the game state a case starts from, each written as the saved game writes it.
using State = std::vector<std::pair<std::string, std::string>>;

/// A scene built from a state, with the hotspots it must show and those it must have taken out
/// of the picture for the life of the scene.
struct HotspotCase {
    const char* scene;
    const char* room;
    State state;
    std::vector<const char*> shown;
    std::vector<const char*> absent;
};

/// A child clip of a scene and where building the scene leaves it.
struct BuiltCase {
    const char* scene;
    const char* room;
    State state;
    const char* child;
    /// The frame the child rests on, or 0 for a child that must be playing (a turning fan).
    int frame;
    bool playing;
};

/// The cue frames of a cutscene clip.
struct CueCase {
    const char* clip;
    int intro;
    std::vector<int> subtitles;
    /// With only a first frame and a count, the rest spread evenly up to the end.
    int subtitleCount;
    /// 0 for a clip that never sends MOVIE_COMPLETE.
    int complete;
    int outro;
};

/// The game's own world, clips and texts, with scenes built on a real stage.
class WorldScenes : public ::testing::Test {
protected:
    WorldScenes() : tp(TestPlatform::withGameAssets()) {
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
    ~WorldScenes() override { Main::shutDown(); }

    void apply(const State& state) {
        GameStatus::reset();
        for (const auto& [name, value] : state) GameStatus::getInstance().set(name, GameValue::read(value));
    }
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

    static std::string trace(const char* scene, const State& state) {
        std::string out = scene;
        for (std::size_t i = 0; i < state.size(); ++i) out += (i ? ", " : " with ") + state[i].first + "=" + state[i].second;
        return out;
    }

    void expectHotspots(const std::vector<HotspotCase>& table) {
        for (const HotspotCase& c : table) {
            SCOPED_TRACE(trace(c.scene, c.state));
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

    void expectBuilt(const std::vector<BuiltCase>& table) {
        for (const BuiltCase& c : table) {
            SCOPED_TRACE(trace(c.scene, c.state) + ": " + c.child);
            apply(c.state);
            auto scene = build(c.scene, c.room);
            if (!scene) continue;
            engine::Clip* child = scene->getItem(c.child) ? scene->getItem(c.child) : scene->getClip(c.child);
            ASSERT_TRUE(child) << c.child;
            EXPECT_EQ(child->isPlaying(), c.playing);
            if (c.frame) {
                EXPECT_EQ(child->currentFrame(), c.frame);
            }
            stageRoot->removeChild(scene.get());
        }
    }

    static std::vector<int> cueFrames(const engine::ClipDefinition& clip, const std::string& cue) {
        std::vector<int> frames;
        for (int f = 1; f <= clip.frameCount(); ++f) {
            for (const auto& c : clip.frames[static_cast<std::size_t>(f - 1)].cues) {
                if (c == cue) frames.push_back(f);
            }
        }
        return frames;
    }

    void expectCues(const std::vector<CueCase>& table) {
        const engine::AssetLibrary& library = tp->platform().assets();
        for (const CueCase& c : table) {
            SCOPED_TRACE(c.clip);
            auto clip = library.find(c.clip);
            ASSERT_TRUE(clip);
            EXPECT_EQ(cueFrames(*clip, "FINISHED_INTRO"), std::vector<int>{c.intro});
            std::vector<int> subtitles = cueFrames(*clip, "UPDATE_SUBTITLE");
            EXPECT_EQ(static_cast<int>(subtitles.size()), c.subtitleCount);
            if (c.subtitles.size() > 1) {
                EXPECT_EQ(subtitles, c.subtitles);
            } else if (!c.subtitles.empty() && !subtitles.empty()) {
                EXPECT_EQ(subtitles.front(), c.subtitles.front());
            }
            for (int frame : subtitles) EXPECT_LE(frame, c.complete ? c.complete : c.outro);
            EXPECT_EQ(cueFrames(*clip, "MOVIE_COMPLETE"), c.complete ? std::vector<int>{c.complete} : std::vector<int>{});
            EXPECT_EQ(cueFrames(*clip, "FINISHED_OUTRO"), std::vector<int>{c.outro});
        }
    }

    std::unique_ptr<TestPlatform> tp;
    engine::Container layer;
    std::shared_ptr<engine::Container> stageRoot;
};

}  // namespace testing_support
