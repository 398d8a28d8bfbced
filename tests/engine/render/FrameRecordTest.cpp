/*
 * Checks when a recorded frame counts as different from the one kept before it. Scene::draw sends
 * a fixed list of paint calls to a FrameRecord, and differsFromKept() then compares that frame
 * with the kept one and keeps the new one in its place. Each draw is therefore followed by one
 * call of differsFromKept(), or the next comparison would be with an older frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

constexpr Color kBlack{0, 0, 0, 255};

TextLayout oneLine(const std::string& text, Color color = Color{255, 255, 255, 255}) {
    TextLayout layout;
    TextLine line;
    line.runs.push_back(TextRun{text, TextStyle{14, color, false}, 0, 40});
    layout.lines.push_back(line);
    return layout;
}

/// What a frame draws, with one thing that can be changed between two frames.
struct Scene {
    Viewport viewport{2, 0, 0};
    int pixelW = 1200;
    Rect box{10, 10, 50, 50};
    Color fill{200, 0, 0, 255};
    TextLayout text = oneLine("Start");
    std::uint64_t textVersion = 1;
    Transform textAt{};
    std::string picture = "art/a.png";
    float pictureAlpha = 1;
    bool clipped = false;

    void draw(FrameRecord& record) const {
        record.begin(viewport, pixelW, 800);
        record.fillRect(box, fill);
        // The scene's own address is the text's key, so it stays the same from frame to frame
        // while the text or its version changes.
        record.drawText(text, textAt, this, textVersion);
        if (clipped) record.pushClip(Rect{0, 0, 100, 100});
        record.drawImage(picture, Rect{0, 0, 20, 20}, pictureAlpha, std::nullopt);
        if (clipped) record.popClip();
    }
};

}  // namespace

TEST(FrameRecord, AFrameDiffersExactlyWhenWhatItWouldShowChanges) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool differs;
    };
    // Text and version are changed separately: new text under version 1 must be noticed, and so
    // must version 2 with the same text.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"a box moves", [](Scene& s) { s.box.x += 1; }, true},
        {"a colour", [](Scene& s) { s.fill.g = 1; }, true},
        {"new text under the same version", [](Scene& s) { s.text = oneLine("Stop"); }, true},
        {"the text's colour", [](Scene& s) { s.text = oneLine("Start", kBlack); }, true},
        {"a new text version", [](Scene& s) { s.textVersion = 2; }, true},
        {"the text fades", [](Scene& s) { s.textAt.alpha = 0.5f; }, true},
        {"the text is tinted", [](Scene& s) { s.textAt.tint = kBlack; }, true},
        {"another picture", [](Scene& s) { s.picture = "art/b.png"; }, true},
        {"a picture fades", [](Scene& s) { s.pictureAlpha = 0.9f; }, true},
        {"a clip", [](Scene& s) { s.clipped = true; }, true},
        {"the window's size", [](Scene& s) { s.pixelW = 1000; }, true},
        {"the viewport", [](Scene& s) { s.viewport.offsetX = 4; }, true},
    };
    for (const Case& c : cases) {
        // A new record and scene for each case keep one change from leaking into the next.
        FrameRecord record;
        Scene scene;
        scene.draw(record);
        EXPECT_TRUE(record.differsFromKept()) << "the first frame is always new";
        scene.draw(record);
        EXPECT_FALSE(record.differsFromKept()) << "the same frame again";
        c.change(scene);
        scene.draw(record);
        EXPECT_EQ(record.differsFromKept(), c.differs) << c.what;
        scene.draw(record);
        EXPECT_FALSE(record.differsFromKept()) << c.what << ", seen once, is the frame kept";
    }
}

TEST(FrameRecord, AForgottenFrameIsDrawnAgain) {
    FrameRecord record;
    Scene scene;
    scene.draw(record);
    // Called for its effect, not its answer: it makes this frame the kept one, so that forget()
    // has something to drop. Without forget() the same scene drawn again would not differ.
    record.differsFromKept();
    record.forget();
    scene.draw(record);
    EXPECT_TRUE(record.differsFromKept());
}
