#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Scene.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Container.h"
#include "managers/GameStatus.h"
#include "scenes/SceneFactory.h"

/// Table checks shared by the tests of the world's areas: which hotspots a scene shows in a given
/// state, and on which frames a cutscene's clip sends its cues.
namespace testing_support {

using State = std::vector<std::pair<std::string, std::string>>;

/// A fresh game state with these fields set, each read as its type reads it.
inline void applyState(const State& state) {
    GameStatus::reset();
    for (const auto& [name, value] : state) {
        auto type = GameStatus::fieldType(name);
        auto read = type ? GameValue::readAs(*type, value) : std::nullopt;
        ASSERT_TRUE(read) << name << " " << value;
        GameStatus::getInstance().set(name, *read);
    }
}

struct HotspotCase {
    const char* scene;
    const char* room;
    State state;
    std::vector<const char*> shown;
    /// Taken out of the picture for the life of the scene.
    std::vector<const char*> absent;
};

/// Builds each case's scene on the stage in its state and checks its hotspots.
inline void checkHotspots(const std::vector<HotspotCase>& table, engine::Container& stageRoot) {
    for (const HotspotCase& c : table) {
        SCOPED_TRACE(std::string(c.scene) + (c.state.empty() ? "" : " with " + c.state[0].first));
        applyState(c.state);
        auto scene = SceneFactory::create(c.scene, c.room);
        EXPECT_TRUE(scene) << c.scene;
        if (!scene) continue;
        stageRoot.addChild(scene);
        for (const char* name : c.shown) {
            engine::DisplayObject* o = scene->getDisplayItem(name);
            EXPECT_TRUE(o && o->visible()) << name << " is not shown";
        }
        for (const char* name : c.absent) EXPECT_EQ(scene->getDisplayItem(name), nullptr) << name;
        stageRoot.removeChild(scene.get());
    }
}

struct CueCase {
    const char* clip;
    int intro;
    std::vector<int> subtitles;
    /// With only a first frame and a count, the rest spread evenly up to the end.
    int subtitleCount;
    int complete;
    int outro;
};

inline std::vector<int> cueFrames(const engine::ClipDefinition& clip, const std::string& cue) {
    std::vector<int> frames;
    for (int f = 1; f <= clip.frameCount(); ++f) {
        const auto& cues = clip.frames[static_cast<std::size_t>(f - 1)].cues;
        for (const auto& c : cues) {
            if (c == cue) frames.push_back(f);
        }
    }
    return frames;
}

/// Checks each cutscene clip's entry, subtitle, completion and exit cues against its case.
inline void checkCues(const std::vector<CueCase>& table, const engine::AssetLibrary& library) {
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

}  // namespace testing_support
