#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Geometry.h"

namespace engine {

/// Where the stage lies on a pixel target: pixel = stage * scale + offset.
///
/// A window of any shape shows the whole stage as large as fits, keeping its aspect; the rest of
/// the window is the black letterbox. A surface of the stage's own size uses scale 1, offset 0.
struct Viewport {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;

    /// The largest centred fit of a stage into a target of pixelW x pixelH pixels. Offsets are
    /// whole pixels so that the bars have crisp edges.
    static Viewport fit(float stageW, float stageH, int pixelW, int pixelH) {
        if (stageW <= 0 || stageH <= 0 || pixelW <= 0 || pixelH <= 0) return {};
        float s =
            std::min(static_cast<float>(pixelW) / stageW, static_cast<float>(pixelH) / stageH);
        return {s, std::floor((static_cast<float>(pixelW) - stageW * s) / 2),
                std::floor((static_cast<float>(pixelH) - stageH * s) / 2)};
    }

    Point toPixels(Point stage) const {
        return {stage.x * scale + offsetX, stage.y * scale + offsetY};
    }
    Rect toPixels(const Rect& r) const {
        return {r.x * scale + offsetX, r.y * scale + offsetY, r.w * scale, r.h * scale};
    }
    Point toStage(Point pixel) const {
        return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale};
    }
};

}  // namespace engine
