#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"
#include "engine/text/FontFile.h"
#include "engine/text/FontLocator.h"
#include "engine/text/TextLayout.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The fonts of a run: one face, opened lazily at each pixel size and weight that text asks for.
///
/// Sizes are stage units (pixels at scale 1) and are rounded to whole pixels, which is what the
/// font is opened at. When no usable font exists the set says so once on stderr and measures
/// with a crude estimate, so the game goes on with text that is laid out but not drawn.
class FontSet {
public:
    /// Finds the face for Chinese text through fontconfig.
    FontSet();
    /// Uses the given face, or the fallback if `face` is an error (tests, tools).
    explicit FontSet(Result<FontFace> face);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// Whether a real font is used; false means measuring with the fallback estimate.
    bool hasFont() const { return face_.has_value(); }
    const std::optional<FontFace>& face() const { return face_; }

    /// Width of UTF-8 text set in one style, in stage units.
    float width(std::string_view utf8, const TextStyle& style) const;
    /// Distance from one baseline to the next.
    float lineHeight(const TextStyle& style) const;
    /// Distance from the top of a line to its baseline.
    float ascent(const TextStyle& style) const;

    /// The font for a style at scale 1, or null without a font. Owned by the set.
    TTF_Font* font(const TextStyle& style) const;
    /// The font at a pixel size of its own, for drawing on high-resolution targets.
    TTF_Font* fontAtPixels(int pixelSize, bool bold) const;

    /// The whole pixel size a stage size is opened at (at least 1).
    static int pixelSize(float size);

private:
    struct FontCloser {
        void operator()(TTF_Font* font) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

    void useFace(Result<FontFace> face);
    void fail(const std::string& message) const;

    // Declared first so that fontconfig is released after everything else.
    std::optional<FontLocator> locator_;
    mutable std::optional<FontFace> face_;
    // The face's file in memory, when it could be mapped; before the fonts read from it.
    std::optional<FontFile> file_;
    bool ttfStarted_ = false;
    mutable std::map<std::pair<int, bool>, FontPtr> fonts_;
};

}  // namespace engine
