#pragma once

#include "engine/assets/ClipDefinition.h"
#include "engine/core/DisplayObject.h"
#include "engine/render/PlaceholderArt.h"

namespace engine {

/// A simple button: an area that takes taps, drawn by its art, brighter while the pointer is over
/// it or presses it. Shows the hand cursor.
class Button : public DisplayObject {
public:
    explicit Button(const ChildDefinition& definition);
    Button(Rect area, ArtDefinition art);

    const ArtDefinition& art() const { return art_; }
    void setCaption(std::string caption) { art_.caption = std::move(caption); }

    Rect ownBounds() const override { return area_; }
    void paint(Painter& painter, const Transform& transform) const override;

private:
    void trackPointer();

    Rect area_;
    ArtDefinition art_;
    bool over_ = false;
    bool down_ = false;
    mutable PlaceholderArt placeholder_;
};

}  // namespace engine
