#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Painter.h"
#include "engine/render/Viewport.h"

namespace engine {

/// A painter that draws nothing but writes down a frame: every painting call with what decides
/// its pixels (text by its owner, version and fingerprint; pictures by a hash of their path).
/// A window compares the frame with the one it shows, and one that would put the same pixels on
/// the screen is neither drawn nor presented: a screen at rest costs a walk of the tree.
///
/// Once two frames have been seen, writing one down allocates nothing.
class FrameRecord : public Painter {
public:
    /// Starts writing down a frame drawn through the viewport on a target of that size.
    void begin(const Viewport& viewport, int pixelW, int pixelH);
    /// Whether the frame written since begin() differs from the one kept before; it is kept
    /// from now on either way.
    bool differsFromKept();
    /// Forgets the frame kept, so that the next one differs: the screen may have lost it.
    void forget() { hasKept_ = false; }

    void fillRect(const Rect& stageRect, Color color) override;
    void strokeRect(const Rect& stageRect, Color color, float width) override;
    void fillPolygon(const Point* stagePoints, int count, Color color) override;
    void drawText(const TextLayout& layout, const Transform& transform, const void* cacheKey,
                  std::uint64_t version) override;
    void drawImage(const std::string& path, const Rect& stageRect, float alpha,
                   std::optional<Color> tint) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;

private:
    enum class Call : std::uint32_t { Begin, Fill, Stroke, Polygon, Text, Image, Push, Pop };
    void put(Call call) { words_.push_back(static_cast<std::uint32_t>(call)); }
    void put(std::uint32_t word) { words_.push_back(word); }
    void put(std::uint64_t value);
    void put(float value);
    void put(const Rect& r);
    void put(Color c);
    void put(const std::optional<Color>& c);

    std::vector<std::uint32_t> words_;
    /// The frame kept, meaningful while hasKept_; the two vectors trade places at every frame.
    std::vector<std::uint32_t> kept_;
    bool hasKept_ = false;
};

}  // namespace engine
