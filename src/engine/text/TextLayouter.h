#pragma once

#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

namespace engine {

class FontSet;

enum class TextAlign { Left, Center, Right };

/// A stretch of text in one style, the input of layout. A line feed in it is a hard line break.
struct TextSpan {
    std::string text;
    TextStyle style;

    bool operator==(const TextSpan&) const = default;
};

struct LayoutOptions {
    /// Lines are broken to fit this width, in stage units; 0 lays every paragraph on one line.
    float wrapWidth = 0;
    /// How lines shorter than the widest one sit beside it.
    TextAlign align = TextAlign::Left;
};

/// Breaks styled text into lines measured with the real font.
///
/// Lines break where readers expect: after the spaces between words, and between any two
/// characters of Chinese or Japanese text, but never before closing punctuation or after
/// opening punctuation. A word wider than the line is broken between characters. Spaces where
/// a line wraps are dropped; a line feed at the very end of the text opens no empty line.
class TextLayouter {
public:
    explicit TextLayouter(const FontSet& fonts) : fonts_(fonts) {}

    TextLayout layout(const std::vector<TextSpan>& spans, const LayoutOptions& options) const;

    /// Where content of `contentWidth` starts inside a box of `boxWidth` (may be negative when
    /// the content is wider).
    static float alignOffset(TextAlign align, float boxWidth, float contentWidth);

private:
    const FontSet& fonts_;
};

}  // namespace engine
