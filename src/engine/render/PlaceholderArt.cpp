#include "engine/render/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Paint.h"
#include "engine/platform/Platform.h"
#include "engine/text/TextLayouter.h"

namespace engine {

namespace {

// Enough corners for an ellipse the size of the stage to look round.
constexpr int kEllipseCorners = 64;
// Outline width in the owner's units; art descriptions give no width of their own.
constexpr float kStrokeWidth = 1;
// Below this size (in stage units) a caption is not shrunk further.
constexpr float kSmallestCaption = 9;

// Where a point of an arrow drawn pointing right in the unit square (u from tail to tip, v
// across) lands for an arrow pointing `shape`'s way within the rectangle.
Point arrowPoint(const std::string& shape, const Rect& r, float u, float v) {
    if (shape == "arrow-left") return {r.x + (1 - u) * r.w, r.y + v * r.h};
    if (shape == "arrow-down") return {r.x + v * r.w, r.y + u * r.h};
    if (shape == "arrow-up") return {r.x + v * r.w, r.y + (1 - u) * r.h};
    return {r.x + u * r.w, r.y + v * r.h};
}

bool isArrow(const std::string& shape) { return shape.starts_with("arrow-"); }

// Blanks and Chinese text (any non-ASCII character, taken broadly) give the layouter places to
// break a line other than inside a word.
bool breaksBetweenWords(const std::string& text) {
    for (unsigned char c : text) {
        if (c == ' ' || c >= 0x80) return true;
    }
    return false;
}

// The outline of a simple polygon (convex or not) as one thin quad per edge, laid inside the
// edge so the stroke stays within the shape's area as a rectangle's does.
void strokePolygon(Painter& painter, const Point* pts, int count, Color color, float width) {
    // The sign of the area tells which side of each edge is inside.
    float area2 = 0;
    for (int i = 0; i < count; ++i) {
        Point a = pts[i], b = pts[(i + 1) % count];
        area2 += a.x * b.y - b.x * a.y;
    }
    const float side = area2 >= 0 ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        Point a = pts[i], b = pts[(i + 1) % count];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        Point n{-dy / len * width * side, dx / len * width * side};
        Point quad[4] = {a, b, {b.x + n.x, b.y + n.y}, {a.x + n.x, a.y + n.y}};
        painter.fillPolygon(quad, 4, color);
    }
}

void mapPoints(Point* pts, int count, const Transform& t) {
    for (int i = 0; i < count; ++i) pts[i] = t.apply(pts[i]);
}

float strokeWidth(const Transform& t) {
    return kStrokeWidth * std::min(std::abs(t.sx), std::abs(t.sy));
}

void drawEllipse(Painter& painter, const Rect& r, const Transform& t, Color fill, Color stroke) {
    std::array<Point, kEllipseCorners> pts;
    const Point c = r.center();
    for (int i = 0; i < kEllipseCorners; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipseCorners;
        pts[static_cast<std::size_t>(i)] = {c.x + std::cos(a) * r.w / 2,
                                            c.y + std::sin(a) * r.h / 2};
    }
    mapPoints(pts.data(), kEllipseCorners, t);
    if (!fill.transparent()) painter.fillPolygon(pts.data(), kEllipseCorners, fill);
    if (!stroke.transparent())
        strokePolygon(painter, pts.data(), kEllipseCorners, stroke, strokeWidth(t));
}

// An arrow is a concave outline, so it is filled as two convex pieces that meet without
// overlapping (a shaft from the tail and a head as wide as the rectangle) and outlined whole.
void drawArrow(Painter& painter, const std::string& shape, const Rect& r, const Transform& t,
               Color fill, Color stroke) {
    constexpr float kHead = 0.45f, kLow = 0.3f, kHigh = 0.7f;
    auto at = [&](float u, float v) { return t.apply(arrowPoint(shape, r, u, v)); };
    if (!fill.transparent()) {
        Point shaft[4] = {at(0, kLow), at(kHead, kLow), at(kHead, kHigh), at(0, kHigh)};
        Point head[3] = {at(kHead, 0), at(1, 0.5f), at(kHead, 1)};
        painter.fillPolygon(shaft, 4, fill);
        painter.fillPolygon(head, 3, fill);
    }
    if (!stroke.transparent()) {
        Point outline[7] = {at(0, kLow),  at(kHead, kLow),  at(kHead, 0), at(1, 0.5f),
                            at(kHead, 1), at(kHead, kHigh), at(0, kHigh)};
        strokePolygon(painter, outline, 7, stroke, strokeWidth(t));
    }
}

}  // namespace

void PlaceholderArt::draw(Painter& painter, const Transform& transform, const ArtDefinition& art,
                          const std::string& caption, Color fill, const std::string* image) {
    if (art.rect.empty()) return;
    if (image == nullptr && !art.image.empty()) image = &art.image;
    if (image != nullptr) {
        painter.drawImage(*image, transform.apply(art.rect), transform.alpha, transform.tint);
        return;
    }
    const Color shadedFill = paint::shade(fill, transform);
    const Color shadedStroke = paint::shade(art.stroke, transform);
    if (art.shape == "ellipse") {
        drawEllipse(painter, art.rect, transform, shadedFill, shadedStroke);
    } else if (isArrow(art.shape)) {
        drawArrow(painter, art.shape, art.rect, transform, shadedFill, shadedStroke);
    } else {
        const Rect r = transform.apply(art.rect);
        if (!shadedFill.transparent()) painter.fillRect(r, shadedFill);
        if (!shadedStroke.transparent()) {
            painter.strokeRect(r, shadedStroke, strokeWidth(transform));
        }
    }
    if (caption.empty() || art.captionColor.transparent() || !Platform::installed()) return;
    const TextLayout& layout = captionLayout(caption, art);
    if (layout.lines.empty()) return;
    Transform at = transform;
    at.tx += (art.rect.x + (art.rect.w - layout.width) / 2) * transform.sx;
    at.ty += (art.rect.y + (art.rect.h - layout.height) / 2) * transform.sy;
    painter.drawText(layout, at, this, version_);
}

const TextLayout& PlaceholderArt::captionLayout(const std::string& caption,
                                                const ArtDefinition& art) {
    const Size room = captionRoom(art);
    if (version_ > 0 && caption == laidOutCaption_ && art.captionSize == laidOutSize_ &&
        room.w == laidOutRoom_.w && room.h == laidOutRoom_.h &&
        art.captionColor == laidOutColor_) {
        return layout_;
    }
    // The caption shrinks until it fits inside its shape; one that fits at no readable size is
    // left out rather than drawn over the edges (a small marker is known by its place).
    layout_ = {};
    const float smallest = std::min(art.captionSize, kSmallestCaption);
    TextLayouter layouter(Platform::get().fonts());
    for (float size = art.captionSize; size >= smallest; size -= 1) {
        TextStyle style;
        style.size = size;
        style.color = art.captionColor;
        LayoutOptions options;
        options.align = TextAlign::Center;
        // One line first; more only where lines can break between words or characters, since
        // the layouter would split a single Latin word.
        TextLayout tried = layouter.layout({TextSpan{caption, style}}, options);
        if (tried.width > room.w && breaksBetweenWords(caption)) {
            options.wrapWidth = room.w;
            tried = layouter.layout({TextSpan{caption, style}}, options);
        }
        if (tried.width <= room.w && tried.height <= room.h) {
            layout_ = std::move(tried);
            break;
        }
    }
    laidOutCaption_ = caption;
    laidOutSize_ = art.captionSize;
    laidOutRoom_ = room;
    laidOutColor_ = art.captionColor;
    ++version_;
    return layout_;
}

// The part of the shape that a caption may cover: the rectangle inside an ellipse, the middle
// band of an arrow, a small margin inside a rectangle.
PlaceholderArt::Size PlaceholderArt::captionRoom(const ArtDefinition& art) {
    const float w = art.rect.w, h = art.rect.h;
    if (art.shape == "ellipse") return {w * 0.7f, h * 0.7f};
    if (art.shape == "arrow-left" || art.shape == "arrow-right") return {w * 0.7f, h * 0.4f};
    if (art.shape == "arrow-up" || art.shape == "arrow-down") return {w * 0.4f, h * 0.7f};
    return {std::max(0.0f, w - 4), std::max(0.0f, h - 2)};
}

}  // namespace engine
