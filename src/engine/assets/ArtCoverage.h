#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"

namespace engine {

/// Which parts of a library are drawn by picture files and which still by their placeholders.
/// A part is a class whose own layer draws something (every frame must have a picture), or a
/// child drawn by its own art, such as a hotspot or a navigation arrow ("Owner.child"; the spans
/// of one name count once). Parts that draw nothing (hit boxes, empty layers) and children drawn
/// by a class or as text are not counted.
struct ArtCoverage {
    /// Sorted names of the parts with pictures, and of those still on placeholders.
    std::vector<std::string> drawn;
    std::vector<std::string> placeholders;

    static ArtCoverage of(const AssetLibrary& library);

    std::size_t total() const { return drawn.size() + placeholders.size(); }
    /// "art for N of M".
    std::string figure() const;
};

}  // namespace engine
