#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

/// The look of a stretch of text.
struct TextStyle {
    float size = 14;
    Color color{255, 255, 255, 255};
    bool bold = false;

    bool operator==(const TextStyle&) const = default;
};

/// A stretch of text in one style placed on a line; x and width in the layout's units.
struct TextRun {
    std::string text;
    TextStyle style;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    /// Top of the line from the top of the layout.
    float y = 0;
    float width = 0;
    float height = 0;
    float ascent = 0;
};

/// Text broken into lines and measured with the real font, ready to draw. Units are stage units
/// at scale 1 (font sizes are in stage units too).
struct TextLayout {
    std::vector<TextLine> lines;
    /// Width of the widest line and height of all lines.
    float width = 0;
    float height = 0;
};

}  // namespace engine
