#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ClipDefinition.h"

namespace testing_support {

/// Builds clip classes in code for tests, in the terms of the timeline: frames, stops, cues,
/// labels and children on spans.
class TestClip {
public:
    TestClip(std::string className, int frames) {
        def_.className = std::move(className);
        def_.frames.resize(static_cast<std::size_t>(frames));
    }
    TestClip& stop(int frame) {
        def_.frames[static_cast<std::size_t>(frame - 1)].stop = true;
        return *this;
    }
    TestClip& cue(int frame, std::string name) {
        def_.frames[static_cast<std::size_t>(frame - 1)].cues.push_back(std::move(name));
        return *this;
    }
    TestClip& label(std::string name, int frame) {
        def_.labels[std::move(name)] = frame;
        return *this;
    }
    TestClip& art(engine::Rect rect, engine::Color fill = {200, 200, 200, 255}) {
        def_.art.rect = rect;
        def_.art.fill = fill;
        return *this;
    }
    TestClip& child(engine::ChildKind kind, std::string name, engine::Rect rect,
                    std::string className = "", int firstFrame = 1, int lastFrame = 0) {
        engine::ChildDefinition c;
        c.kind = kind;
        c.name = std::move(name);
        c.rect = rect;
        c.className = std::move(className);
        c.firstFrame = firstFrame;
        c.lastFrame = lastFrame;
        c.art.rect = {0, 0, rect.w, rect.h};
        c.art.fill = {90, 90, 90, 255};
        def_.children.push_back(std::move(c));
        return *this;
    }
    TestClip& button(std::string name, engine::Rect rect, std::string className = "") {
        return child(engine::ChildKind::Button, std::move(name), rect, std::move(className));
    }
    engine::ClipDefinition build() const { return def_; }

    /// A scene clip laid out as every area scene is: frame 1 still, then per pair k an entry
    /// segment "INTRO"+k ending at 20k-9 and an exit "OUTRO"+k ending at 20k+1, each with a stop
    /// and its cue; the hotspots live in the child "bg", a class of its own.
    static std::pair<engine::ClipDefinition, engine::ClipDefinition> areaScene(
        const std::string& className, int pairs, const std::vector<std::string>& buttons) {
        TestClip scene(className, 20 * pairs + 1);
        scene.stop(1);
        for (int k = 1; k <= pairs; ++k) {
            scene.label("INTRO" + std::to_string(k), 20 * k - 18)
                .stop(20 * k - 9)
                .cue(20 * k - 9, "FINISHED_INTRO")
                .label("OUTRO" + std::to_string(k), 20 * k - 8)
                .stop(20 * k + 1)
                .cue(20 * k + 1, "FINISHED_OUTRO");
        }
        scene.child(engine::ChildKind::Clip, "bg", {0, 0, 600, 400}, className + ".bg");
        TestClip bg(className + ".bg", 1);
        bg.art({0, 0, 600, 400});
        float x = 10;
        for (const auto& b : buttons) {
            bg.button(b, {x, 300, 60, 40},
                      b.find("Btn") != std::string::npos ? "NavigateButton" : "");
            x += 70;
        }
        return {scene.build(), bg.build()};
    }

private:
    engine::ClipDefinition def_;
};

}  // namespace testing_support
