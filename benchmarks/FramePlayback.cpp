/*
 * Turns one drawing of the stage into a flat list of SDL operations and replays it. record()
 * passes this object to the engine's renderer as its painter, so the drawing overrides run then
 * and append to ops_ in painting order, with coordinates already in pixels. play() goes through
 * that list without touching the stage, the fonts or the image files again. Textures made while
 * recording are held in textures_ until the destructor, because the operations only point to them.
 * Clips are kept on a stack and recorded as operations among the others.
 */
#include "FramePlayback.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"

using engine::Color;
using engine::Rect;

FramePlayback::FramePlayback(SDL_Renderer* renderer, const engine::FontSet& fonts, float scale)
    : renderer_(renderer), fonts_(fonts), scale_(scale) {}

// SDL destroys a renderer's textures along with it, so this object must go before the renderer
// does.
FramePlayback::~FramePlayback() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
}

void FramePlayback::record(const engine::Stage& stage) {
    ops_.clear();
    engine::Renderer().render(stage, *this);
}

void FramePlayback::play() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Kind::OpaqueRects:
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, 255);
                SDL_RenderFillRects(renderer_, op.rects.data(), static_cast<int>(op.rects.size()));
                break;
            case Kind::BlendedRect:
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRect(renderer_, op.rects.data());
                break;
            case Kind::Polygon:
                SDL_SetRenderDrawBlendMode(renderer_, op.color.a == 255 ? SDL_BLENDMODE_NONE
                                                                       : SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer_, nullptr, op.vertices.data(),
                                   static_cast<int>(op.vertices.size()), nullptr, 0);
                break;
            case Kind::Texture:
                SDL_RenderCopy(renderer_, op.texture, nullptr, op.rects.data());
                break;
            case Kind::Clip:
                SDL_RenderSetClipRect(renderer_, op.noClip ? nullptr : op.rects.data());
                break;
        }
    }
}

// Rounds the edges, not the size, so that rectangles sharing an edge leave no gap: at scale 1, x
// 0.4 and w 1.2 give edges 0 and 2, and a neighbour starting at 1.6 also starts at 2. A negative
// width or height is turned round first.
SDL_Rect FramePlayback::pixels(const Rect& r) const {
    float x0 = r.x * scale_, y0 = r.y * scale_, x1 = (r.x + r.w) * scale_, y1 = (r.y + r.h) * scale_;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    int ix = static_cast<int>(std::lround(x0)), iy = static_cast<int>(std::lround(y0));
    return {ix, iy, static_cast<int>(std::lround(x1)) - ix, static_cast<int>(std::lround(y1)) - iy};
}

void FramePlayback::addRect(const SDL_Rect& r, Color color) {
    if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
    SDL_Color c{color.r, color.g, color.b, color.a};
    if (color.a < 255) {
        ops_.push_back(Op{.kind = Kind::BlendedRect, .color = c, .rects = {r}});
        return;
    }
    // Only the last operation may take the rectangle: joining an earlier one would paint it
    // beneath what was drawn in between.
    Op* last = ops_.empty() ? nullptr : &ops_.back();
    if (last && last->kind == Kind::OpaqueRects && last->color.r == c.r && last->color.g == c.g &&
        last->color.b == c.b) {
        last->rects.push_back(r);
    } else {
        ops_.push_back(Op{.kind = Kind::OpaqueRects, .color = c, .rects = {r}});
    }
}

void FramePlayback::fillRect(const Rect& stageRect, Color color) {
    addRect(pixels(stageRect), color);
}

void FramePlayback::strokeRect(const Rect& stageRect, Color color, float width) {
    SDL_Rect r = pixels(stageRect);
    int w = std::max(1, static_cast<int>(std::lround(width * scale_)));
    // Each bar is at most half the box, rounded up: with a height of 5 and w of 4, across is 3.
    // The side bars then get 5 - 6 = -1 rows, and addRect() drops them. Otherwise they fill only
    // the rows between top and bottom, so a translucent colour is not laid twice at the corners.
    int across = std::min(w, r.h / 2 + r.h % 2), down = std::min(w, r.w / 2 + r.w % 2);
    addRect({r.x, r.y, r.w, across}, color);
    addRect({r.x, r.y + r.h - across, r.w, across}, color);
    addRect({r.x, r.y + across, down, r.h - 2 * across}, color);
    addRect({r.x + r.w - down, r.y + across, down, r.h - 2 * across}, color);
}

void FramePlayback::fillPolygon(const engine::Point* points, int count, Color color) {
    if (count < 3 || color.a == 0) return;
    Op op{.kind = Kind::Polygon, .color = SDL_Color{color.r, color.g, color.b, color.a}};
    auto vertex = [&](int i) {
        return SDL_Vertex{{std::round(points[i].x * scale_), std::round(points[i].y * scale_)},
                          op.color,
                          {0, 0}};
    };
    // A fan from point 0, which suits convex outlines: five points give the triangles 0-1-2, 0-2-3
    // and 0-3-4.
    for (int i = 1; i + 1 < count; ++i) {
        op.vertices.push_back(vertex(0));
        op.vertices.push_back(vertex(i));
        op.vertices.push_back(vertex(i + 1));
    }
    ops_.push_back(std::move(op));
}

void FramePlayback::drawText(const engine::TextLayout& layout, const engine::Transform& transform,
                             const void*, std::uint64_t) {
    if (transform.alpha <= 0) return;
    // Pixels per layout unit. Glyphs are rendered at the size they have on screen, so the texture
    // is copied without scaling.
    const float shown = scale_ * std::max(std::abs(transform.sx), std::abs(transform.sy));
    for (const engine::TextLine& line : layout.lines) {
        for (const engine::TextRun& run : line.runs) {
            if (run.text.empty()) continue;
            TTF_Font* font = fonts_.fontAtPixels(engine::FontSet::pixelSize(run.style.size * shown),
                                                 run.style.bold);
            if (font == nullptr) return;
            Color c = transform.tint ? *transform.tint : run.style.color;
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(),
                                                    SDL_Color{c.r, c.g, c.b, 255});
            if (s == nullptr) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
            textures_.push_back(t);
            // A tint replaces the colour but not the run's own alpha: 128 at a transform alpha of
            // 0.5 gives 64.
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(run.style.color.a * transform.alpha));
            // The top of the glyphs is the baseline less the font's own ascent; dividing by
            // `shown` takes font pixels back to layout units, which the transform works in.
            Rect local{run.x, line.y + line.ascent - TTF_FontAscent(font) / shown, s->w / shown,
                       s->h / shown};
            Rect stage = transform.apply(local);
            SDL_Rect dst{static_cast<int>(std::round(stage.x * scale_)),
                         static_cast<int>(std::round(stage.y * scale_)), s->w, s->h};
            SDL_FreeSurface(s);
            ops_.push_back(Op{.kind = Kind::Texture, .rects = {dst}, .texture = t});
        }
    }
}

void FramePlayback::drawImage(const std::string& path, const Rect& stageRect, float alpha,
                              std::optional<Color>) {
    SDL_Texture* t = IMG_LoadTexture(renderer_, path.c_str());
    if (t == nullptr) return;
    textures_.push_back(t);
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(255 * alpha));
    ops_.push_back(Op{.kind = Kind::Texture, .rects = {pixels(stageRect)}, .texture = t});
}

void FramePlayback::pushClip(const Rect& stageRect) {
    // Each entry is already cut by those below it, so the top one is the whole clip and popping
    // restores the outer one.
    clips_.push_back(clips_.empty() ? stageRect : clips_.back().intersected(stageRect));
    setClip();
}

void FramePlayback::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    setClip();
}

void FramePlayback::setClip() {
    // Only the clip in force when something is drawn matters.
    if (!ops_.empty() && ops_.back().kind == Kind::Clip) ops_.pop_back();
    Op op{.kind = Kind::Clip};
    op.noClip = clips_.empty();
    if (!op.noClip) op.rects.push_back(pixels(clips_.back()));
    ops_.push_back(std::move(op));
}
