#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/ClipDefinition.h"
#include "engine/core/Painter.h"
#include "engine/text/TextLayout.h"

namespace engine {

/// Draws an object's own layer: the picture file that replaces it when there is one, else the
/// placeholder its art describes (a shape in its fill and stroke, with its caption in the middle).
/// The caption is made smaller until it fits inside the shape, and left out when it cannot.
/// Keeps the caption's layout until the caption changes, so a frame lays out no text.
class PlaceholderArt {
public:
    void draw(Painter& painter, const Transform& transform, const ArtDefinition& art,
              const std::string& caption, Color fill, const std::string* image);

private:
    struct Size {
        float w = 0;
        float h = 0;
    };
    const TextLayout& captionLayout(const std::string& caption, const ArtDefinition& art);
    static Size captionRoom(const ArtDefinition& art);

    std::string laidOutCaption_;
    float laidOutSize_ = 0;
    Size laidOutRoom_;
    Color laidOutColor_;
    TextLayout layout_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
