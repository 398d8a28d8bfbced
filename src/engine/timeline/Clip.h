#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ClipDefinition.h"
#include "engine/core/Container.h"
#include "engine/render/PlaceholderArt.h"

namespace engine {

class AssetLibrary;

/// A container that plays a timeline of the asset library: numbered frames from 1, labels, stops,
/// cues and children that exist on spans of frames.
///
/// Arriving at a frame, by playing onto it or by a jump, puts the frame's children in place,
/// honours its stop and then sends each of its cues once, as an event of the cue's name from the
/// clip. A cue listener may jump the clip elsewhere or take it off the stage: the remaining cues
/// of the frame it left are then not sent. A playing clip steps one frame per tick and goes back
/// to frame 1 after its last frame; a jump shows its frame for the rest of that tick.
class Clip : public Container {
public:
    /// A new instance of a library class, or null if the library has no such class.
    static std::shared_ptr<Clip> create(const AssetLibrary& library, std::string_view className);

    Clip(std::shared_ptr<const ClipDefinition> definition, const AssetLibrary* library);

    int currentFrame() const { return frame_; }
    int totalFrames() const { return definition_->frameCount(); }
    bool isPlaying() const { return playing_; }
    /// Nothing on the timeline moves: stopped, or a single frame.
    bool standsStill() const override { return !playing_ || totalFrames() <= 1; }
    bool hasLabel(std::string_view label) const;
    /// The label of the current frame or the nearest one before it, or "".
    std::string currentLabel() const;
    const ClipDefinition& definition() const { return *definition_; }

    void play();
    void stop();
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);

    /// Replaces the placeholder caption of the clip's own layer (the caption keys included) with
    /// a text the code chooses, such as a name in the player's language.
    void setCaption(std::string caption);

    void advanceTimeline(std::uint64_t tick) override;
    Rect ownBounds() const override;
    void paint(Painter& painter, const Transform& transform) const override;

private:
    void arrive(int frame, bool sendCues);
    void updateSpans(int frame);
    void applyArtKeys(int frame);
    std::shared_ptr<DisplayObject> makeChild(const ChildDefinition& child) const;
    int frameOf(std::string_view label) const;
    std::size_t insertionIndex(std::size_t definitionIndex) const;
    bool inSpan(const ChildDefinition& child, int frame) const;

    std::shared_ptr<const ClipDefinition> definition_;
    const AssetLibrary* library_;
    int frame_ = 1;
    bool playing_ = true;
    std::uint64_t arrivalTick_ = 0;
    std::uint64_t arrivals_ = 0;
    std::vector<char> spanActive_;
    std::vector<std::weak_ptr<DisplayObject>> spanInstances_;
    std::string caption_;
    std::optional<std::string> captionOverride_;
    Color fill_;
    mutable PlaceholderArt art_;
};

}  // namespace engine
