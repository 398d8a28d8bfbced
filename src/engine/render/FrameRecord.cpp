/*
 * Turns a frame's painting calls into a flat list of 32-bit words, each call opening with its tag
 * and followed by its arguments. begin() empties the list and writes the viewport and target size,
 * the painting calls append to it, and differsFromKept() compares it with the frame before and
 * swaps the two. The swap leaves the older frame in words_, so begin() has to run before the next
 * frame's calls are written down.
 */
#include "engine/render/FrameRecord.h"

#include <bit>
#include <functional>

#include "engine/render/Fingerprint.h"

namespace engine {

void FrameRecord::begin(const Viewport& viewport, int pixelW, int pixelH) {
    words_.clear();
    put(Call::Begin);
    put(viewport.scale);
    put(viewport.offsetX);
    put(viewport.offsetY);
    put(static_cast<std::uint32_t>(pixelW));
    put(static_cast<std::uint32_t>(pixelH));
}

bool FrameRecord::differsFromKept() {
    const bool differs = !hasKept_ || kept_ != words_;
    // The frame written becomes the one kept; the old one's storage takes the next frame.
    std::swap(kept_, words_);
    hasKept_ = true;
    return differs;
}

// Low half first: 0x100000002 goes down as 2, then 1.
void FrameRecord::put(std::uint64_t value) {
    put(static_cast<std::uint32_t>(value));
    put(static_cast<std::uint32_t>(value >> 32));
}

// The bits are kept, not the numeric value, so 0.0 and -0.0 count as different.
void FrameRecord::put(float value) { put(std::bit_cast<std::uint32_t>(value)); }

void FrameRecord::put(const Rect& r) {
    put(r.x);
    put(r.y);
    put(r.w);
    put(r.h);
}

void FrameRecord::put(Color c) { put(std::bit_cast<std::uint32_t>(c)); }

void FrameRecord::put(const std::optional<Color>& c) {
    // The presence word goes first, so that no colour and a colour of zero bits are told apart.
    put(static_cast<std::uint32_t>(c.has_value()));
    if (c) put(*c);
}

void FrameRecord::fillRect(const Rect& stageRect, Color color) {
    put(Call::Fill);
    put(stageRect);
    put(color);
}

void FrameRecord::strokeRect(const Rect& stageRect, Color color, float width) {
    put(Call::Stroke);
    put(stageRect);
    put(color);
    put(width);
}

void FrameRecord::fillPolygon(const Point* stagePoints, int count, Color color) {
    put(Call::Polygon);
    put(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        put(stagePoints[i].x);
        put(stagePoints[i].y);
    }
    put(color);
}

void FrameRecord::drawText(const TextLayout& layout, const Transform& transform,
                           const void* cacheKey, std::uint64_t version) {
    put(Call::Text);
    // The address serves only as an identity; nothing is read through it.
    put(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(cacheKey)));
    put(version);
    put(Fingerprint::of(layout));
    put(transform.tx);
    put(transform.ty);
    put(transform.sx);
    put(transform.sy);
    put(transform.alpha);
    put(transform.tint);
}

void FrameRecord::drawImage(const std::string& path, const Rect& stageRect, float alpha,
                            std::optional<Color> tint) {
    put(Call::Image);
    put(static_cast<std::uint64_t>(std::hash<std::string>{}(path)));
    put(stageRect);
    put(alpha);
    put(tint);
}

void FrameRecord::pushClip(const Rect& stageRect) {
    put(Call::Push);
    put(stageRect);
}

void FrameRecord::popClip() { put(Call::Pop); }

}  // namespace engine
