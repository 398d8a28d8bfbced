#include "engine/render/SdlPainter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <functional>

#include "engine/render/Fingerprint.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

// Text is rendered at its shown scale rounded to eighths, so that a tween of an object's scale
// makes a handful of textures rather than one per frame.
constexpr float kScaleSteps = 8;

// Colour of the box drawn where a picture could not be loaded: nothing in our art uses it.
constexpr Color kMissingColor{255, 0, 255, 255};

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Rectangles under a negative scale come out with negative sizes; SDL wants them upright.
Rect upright(Rect r) {
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    return r;
}

}  // namespace

std::size_t SdlPainter::TextKeyHash::operator()(const TextKey& k) const {
    return std::hash<const void*>{}(k.owner) ^ (static_cast<std::size_t>(k.scaleSteps) << 1);
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, const FontSet& fonts)
    : renderer_(renderer), fonts_(fonts) {}

// Textures go before the renderer that made them; the members' destructors see to that as long
// as the owner keeps the renderer alive longer than the painter.
SdlPainter::~SdlPainter() = default;

void SdlPainter::beginFrame() {
    ++frame_;
    waitingForPictures_ = false;
    clips_.clear();
    applyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlPainter::endFrame() {
    // A scan per frame would be cheap too, but once a second is plenty for memory.
    if (frame_ % 60 == 0) evict();
}

void SdlPainter::evict() {
    auto stale = [this](std::uint64_t lastUsed) { return lastUsed + EVICT_AFTER_FRAMES < frame_; };
    std::erase_if(texts_, [&](const auto& kv) { return stale(kv.second.lastUsed); });
    for (auto& [path, entry] : images_) {
        for (std::size_t i = entry.renditions.size(); i-- > 0;) {
            const Rendition& r = entry.renditions[i];
            if (stale(r.lastUsed) && !r.pending.valid()) dropRendition(entry, i);
        }
    }
    // A failed picture keeps its entry so that it is reported only once.
    std::erase_if(images_,
                  [](const auto& kv) { return !kv.second.failed && kv.second.renditions.empty(); });
}

std::size_t SdlPainter::cachedImageCount() const {
    std::size_t n = 0;
    for (const auto& [path, entry] : images_) n += entry.renditions.size();
    return n;
}

SDL_FRect SdlPainter::toPixels(const Rect& stageRect) const {
    Rect p = upright(viewport_.toPixels(stageRect));
    return {p.x, p.y, p.w, p.h};
}

void SdlPainter::setDrawColor(Color color) {
    // An opaque colour blended gives the same pixels as one copied, but the software renderer
    // takes its per-pixel blend path for every blended fill, several times slower.
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
}

namespace {

// Whole-pixel edges, so that rectangles sharing an edge in stage units neither overlap nor
// leave a seam whatever the scale.
SDL_Rect snapped(const SDL_FRect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)),
        y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool SdlPainter::clippedAway() const { return clipEmpty_; }

void SdlPainter::fillRect(const Rect& stageRect, Color color) {
    if (color.transparent() || clippedAway()) return;
    SDL_Rect r = snapped(toPixels(stageRect));
    if (r.w == 0 || r.h == 0) return;
    setDrawColor(color);
    SDL_RenderFillRect(renderer_, &r);
}

void SdlPainter::strokeRect(const Rect& stageRect, Color color, float width) {
    if (color.transparent() || clippedAway()) return;
    SDL_Rect r = snapped(toPixels(stageRect));
    if (r.w == 0 || r.h == 0) return;
    int w = std::max(1, static_cast<int>(std::lround(width * viewport_.scale)));
    int across = std::min(w, r.h / 2 + r.h % 2), down = std::min(w, r.w / 2 + r.w % 2);
    // Four pieces that do not overlap, so a translucent stroke is even all round.
    SDL_Rect sides[4] = {{r.x, r.y, r.w, across},
                         {r.x, r.y + r.h - across, r.w, across},
                         {r.x, r.y + across, down, r.h - 2 * across},
                         {r.x + r.w - down, r.y + across, down, r.h - 2 * across}};
    setDrawColor(color);
    for (const SDL_Rect& s : sides) {
        if (s.w > 0 && s.h > 0) SDL_RenderFillRect(renderer_, &s);
    }
}

void SdlPainter::fillPolygon(const Point* stagePoints, int count, Color color) {
    if (count < 3 || color.transparent() || clippedAway()) return;
    vertices_.clear();
    indices_.clear();
    const SDL_Color c{color.r, color.g, color.b, color.a};
    // Corners snap to whole pixels, as rectangles do. The software renderer drops its own
    // fractions, which can collapse a one-pixel outline to nothing; rounding keeps its width.
    for (int i = 0; i < count; ++i) {
        Point p = viewport_.toPixels(stagePoints[i]);
        vertices_.push_back(SDL_Vertex{{std::round(p.x), std::round(p.y)}, c, {0, 0}});
    }
    // A fan from the first corner covers a convex polygon exactly once.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
    }
    setDrawColor(color);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void SdlPainter::pushClip(const Rect& stageRect) {
    Rect r = upright(stageRect);
    clips_.push_back(clips_.empty() ? r : clips_.back().intersected(r));
    applyClip();
}

void SdlPainter::popClip() {
    SDL_assert(!clips_.empty() && "popClip without pushClip");
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlPainter::applyClip() {
    clipEmpty_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL takes a 0x0 rectangle for no clipping at all, so a clip that covers no whole pixel
    // is kept here and makes the drawing calls do nothing.
    SDL_Rect r = snapped(toPixels(clips_.back()));
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

// --- Text -----------------------------------------------------------------------------------

void SdlPainter::drawText(const TextLayout& layout, const Transform& transform,
                          const void* cacheKey, std::uint64_t version) {
    if (transform.alpha <= 0 || layout.lines.empty() || clippedAway()) return;
    float shown = viewport_.scale * std::max(std::abs(transform.sx), std::abs(transform.sy));
    int steps = std::max(1, static_cast<int>(std::lround(shown * kScaleSteps)));
    float renderScale = static_cast<float>(steps) / kScaleSteps;
    if (cacheKey == nullptr) {
        renderRuns(layout, steps, uncachedRuns_);
        drawRuns(uncachedRuns_, transform, renderScale);
        uncachedRuns_.clear();
        return;
    }
    TextEntry& entry = texts_[TextKey{cacheKey, steps}];
    // A cache key is an object's address, which a new object may reuse with a low version; the
    // fingerprint of what is drawn tells such an impostor apart from the entry's owner.
    std::uint64_t fingerprint = Fingerprint::of(layout);
    if (entry.lastUsed == 0 || entry.version != version || entry.fingerprint != fingerprint) {
        entry.runs.clear();
        renderRuns(layout, steps, entry.runs);
        entry.version = version;
        entry.fingerprint = fingerprint;
    }
    entry.lastUsed = frame_;
    drawRuns(entry.runs, transform, renderScale);
}

void SdlPainter::renderRuns(const TextLayout& layout, int scaleSteps,
                            std::vector<GlyphRun>& out) const {
    const float scale = static_cast<float>(scaleSteps) / kScaleSteps;
    for (const TextLine& line : layout.lines) {
        for (const TextRun& run : line.runs) {
            if (run.text.empty()) continue;
            TTF_Font* font =
                fonts_.fontAtPixels(FontSet::pixelSize(run.style.size * scale), run.style.bold);
            if (font == nullptr) return;  // no usable font: the text is laid out but not drawn
            SDL_Texture* t = glyphTexture(font, run.text, run.style.color);
            if (t == nullptr) continue;
            GlyphRun g;
            g.texture.reset(t);
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            g.font = font;
            g.text = run.text;
            g.x = run.x;
            // Runs of different sizes on one line share the line's baseline.
            g.y = line.y + line.ascent - static_cast<float>(TTF_FontAscent(font)) / scale;
            g.w = static_cast<float>(w) / scale;
            g.h = static_cast<float>(h) / scale;
            g.color = run.style.color;
            out.push_back(std::move(g));
        }
    }
}

// Opaque glyphs of the colour, with the run's coverage as alpha.
SDL_Texture* SdlPainter::glyphTexture(TTF_Font* font, const std::string& text, Color color) const {
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (s == nullptr) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t != nullptr) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* SdlPainter::tintedRun(GlyphRun& run, Color tint) const {
    const Color opaque{tint.r, tint.g, tint.b, 255};
    if (!run.tintedWith || *run.tintedWith != opaque) {
        run.tinted.reset(glyphTexture(run.font, run.text, opaque));
        run.tintedWith = opaque;
    }
    return run.tinted.get();
}

void SdlPainter::drawRuns(std::vector<GlyphRun>& runs, const Transform& transform,
                          float renderScale) {
    const float shown = viewport_.scale * std::max(std::abs(transform.sx), std::abs(transform.sy));
    const bool native = std::abs(shown - renderScale) < 1e-3f;
    for (GlyphRun& g : runs) {
        SDL_Texture* texture = transform.tint ? tintedRun(g, *transform.tint) : g.texture.get();
        if (texture == nullptr) continue;
        SDL_SetTextureAlphaMod(texture, toByte(g.color.a * transform.alpha));
        SDL_FRect dst = toPixels(transform.apply(Rect{g.x, g.y, g.w, g.h}));
        // Whole-pixel corners keep glyphs crisp; the size is the texture's own when shown at
        // the scale it was rendered for.
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        if (native) {
            dst.w = std::round(dst.w);
            dst.h = std::round(dst.h);
        }
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
}

// --- Pictures -------------------------------------------------------------------------------

void SdlPainter::drawImage(const std::string& path, const Rect& stageRect, float alpha,
                           std::optional<Color> tint) {
    if (alpha <= 0 || clippedAway()) return;
    SDL_Rect dst = snapped(toPixels(stageRect));
    if (dst.w <= 0 || dst.h <= 0) return;
    ImageEntry& entry = image(path);
    Rendition* r = entry.failed ? nullptr
                                : rendition(path, entry, entry.vector ? dst.w : 0,
                                            entry.vector ? dst.h : 0);
    if (r == nullptr && !entry.failed) return;  // still being rendered, nothing older to show
    if (r == nullptr) return drawMissing(stageRect, alpha);
    SDL_Texture* t = tint ? silhouetteOf(path, entry, *r) : r->texture.get();
    if (t == nullptr) return drawMissing(stageRect, alpha);
    Color mod = tint.value_or(Color{255, 255, 255, 255});
    const std::uint8_t alphaMod = toByte(255 * alpha);
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, alphaMod);
    // As with fills: a copy that blends nothing is several times cheaper in software.
    SDL_SetTextureBlendMode(t, r->opaque && alphaMod == 255 ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

SdlPainter::ImageEntry& SdlPainter::image(const std::string& path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second;
    ImageEntry& entry = images_[path];
    entry.vector = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    return entry;
}

SdlPainter::Rendition::~Rendition() {
    if (pending.valid()) {
        if (SDL_Surface* s = pending.get()) SDL_FreeSurface(s);
    }
}

SdlPainter::Rendition* SdlPainter::rendition(const std::string& path, ImageEntry& entry, int w,
                                             int h) {
    for (Rendition& r : entry.renditions) {
        if (r.w != w || r.h != h) continue;
        r.lastUsed = frame_;
        if (!r.pending.valid()) return &r;
        if (r.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            waitingForPictures_ = true;
            return readyRendition(entry);
        }
        return finishRendition(path, entry, r, r.pending.get());
    }
    entry.renditions.emplace_back();
    Rendition& r = entry.renditions.back();
    r.w = w;
    r.h = h;
    r.lastUsed = frame_;
    // Small drawings (hotspots, the frames of a turning fan) take a millisecond or two: drawn at
    // once, they never blink.
    constexpr long kRenderAheadPixels = 320L * 240;
    if (renderAhead_ && entry.vector && static_cast<long>(w) * h > kRenderAheadPixels) {
        const bool vector = entry.vector;
        r.pending = std::async(std::launch::async, [path, vector, w, h] {
            ImageEntry shape;
            shape.vector = vector;
            return loadSurface(path, shape, w, h);
        });
        waitingForPictures_ = true;
        return readyRendition(entry);
    }
    return finishRendition(path, entry, r, loadSurface(path, entry, w, h));
}

SdlPainter::Rendition* SdlPainter::readyRendition(ImageEntry& entry) {
    Rendition* best = nullptr;
    for (Rendition& r : entry.renditions) {
        if (r.texture && (!best || r.lastUsed > best->lastUsed)) best = &r;
    }
    return best;
}

SdlPainter::Rendition* SdlPainter::finishRendition(const std::string& path, ImageEntry& entry,
                                                   Rendition& r, SDL_Surface* loaded) {
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    SDL_Texture* t = rgba ? SDL_CreateTextureFromSurface(renderer_, rgba) : nullptr;
    if (t == nullptr) {
        // Said once per picture: the game goes on with the magenta box in its place.
        std::fprintf(stderr, "cannot load picture %s: %s\n", path.c_str(), IMG_GetError());
        if (rgba) SDL_FreeSurface(rgba);
        entry.failed = true;
        for (std::size_t i = entry.renditions.size(); i-- > 0;) dropRendition(entry, i);
        return nullptr;
    }
    r.texture.reset(t);
    r.opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && r.opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                r.opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(rgba);
    r.bytes = static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4;
    SDL_FreeSurface(rgba);
    pictureBytes_ += r.bytes;
    // A new size means the scale changed: the renditions for the old one are of no more use
    // unless something else draws the same picture at that size in this frame.
    const int w = r.w, h = r.h;
    for (std::size_t i = entry.renditions.size(); i-- > 0;) {
        const Rendition& other = entry.renditions[i];
        if ((other.w != w || other.h != h) && other.lastUsed < frame_ && !other.pending.valid())
            dropRendition(entry, i);
    }
    keepPicturesInBudget();
    // Dropping moved the renditions about; this frame's one of this size is still there.
    for (Rendition& kept : entry.renditions) {
        if (kept.w == w && kept.h == h) return &kept;
    }
    return nullptr;
}

void SdlPainter::finishRenderings() {
    for (auto& [path, entry] : images_) {
        for (Rendition& r : entry.renditions) {
            if (r.pending.valid()) r.pending.wait();
        }
    }
}

// A vector picture is rendered at the pixel size asked for (keeping its proportions); a raster
// one is read at its own size and stretched when drawn.
SDL_Surface* SdlPainter::loadSurface(const std::string& path, const ImageEntry& entry, int w,
                                     int h) {
    if (!entry.vector) return IMG_Load(path.c_str());
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(in, w, h);
    SDL_RWclose(in);
    return s;
}

void SdlPainter::dropRendition(ImageEntry& entry, std::size_t index) {
    pictureBytes_ -= entry.renditions[index].bytes;
    entry.renditions.erase(entry.renditions.begin() + static_cast<std::ptrdiff_t>(index));
}

// Least recently drawn first; what this frame drew stays, so a frame never draws a picture twice.
void SdlPainter::keepPicturesInBudget() {
    while (pictureBytes_ > pictureBudget_) {
        ImageEntry* oldestEntry = nullptr;
        std::size_t oldestIndex = 0;
        std::uint64_t oldest = frame_;
        for (auto& [path, entry] : images_) {
            for (std::size_t i = 0; i < entry.renditions.size(); ++i) {
                if (entry.renditions[i].lastUsed < oldest && !entry.renditions[i].pending.valid()) {
                    oldest = entry.renditions[i].lastUsed;
                    oldestEntry = &entry;
                    oldestIndex = i;
                }
            }
        }
        if (oldestEntry == nullptr) return;
        dropRendition(*oldestEntry, oldestIndex);
    }
}

// A full tint replaces colour and keeps alpha; colour modulation only multiplies, so a tinted
// picture is drawn from a white copy of it.
SDL_Texture* SdlPainter::silhouetteOf(const std::string& path, const ImageEntry& entry,
                                      Rendition& r) {
    if (r.silhouette) return r.silhouette.get();
    SDL_Surface* loaded = loadSurface(path, entry, r.w, r.h);
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return nullptr;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) std::memset(row + x * 4, 255, 3);
    }
    SDL_UnlockSurface(rgba);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, rgba);
    std::size_t bytes = static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4;
    SDL_FreeSurface(rgba);
    if (t == nullptr) return nullptr;
    r.silhouette.reset(t);
    r.bytes += bytes;
    pictureBytes_ += bytes;
    return t;
}

void SdlPainter::drawMissing(const Rect& stageRect, float alpha) {
    Color c = kMissingColor;
    c.a = toByte(255 * alpha);
    fillRect(stageRect, c);
}

}  // namespace engine
