#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// A font file and the face to use inside it (collections such as .ttc hold several faces).
struct FontFace {
    std::string path;
    int index = 0;
};

/// Finds installed fonts through fontconfig.
///
/// While any locator exists fontconfig stays initialised; when the last one goes away it releases
/// fontconfig's global state, so that leak checkers see a clean exit. Whoever keeps fonts for
/// the run (the FontSet) keeps its locator with them.
class FontLocator {
public:
    FontLocator();
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    /// The face for Simplified Chinese text, which must also cover Latin letters.
    Result<FontFace> chineseFace() const;

    /// The best face for the fontconfig language tag whose character map has every code point
    /// of `required`. fontconfig always proposes some font, so the coverage is checked here.
    Result<FontFace> faceFor(std::string_view lang, std::u32string_view required) const;

private:
    bool initialised_ = false;
};

}  // namespace engine
