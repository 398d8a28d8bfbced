#pragma once

#include <algorithm>

#include "engine/core/Geometry.h"
#include "engine/core/Transform.h"

namespace engine::paint {

/// The colour as drawn under the transform: tinted, and faded by the inherited opacity.
inline Color shade(Color c, const Transform& t) {
    Color out = t.tint ? Color{t.tint->r, t.tint->g, t.tint->b, c.a} : c;
    out.a = static_cast<std::uint8_t>(std::clamp(c.a * t.alpha, 0.0f, 255.0f));
    return out;
}

}  // namespace engine::paint
