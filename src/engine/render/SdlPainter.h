#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Painter.h"
#include "engine/render/Viewport.h"

namespace engine {

class FontSet;
struct TextLayout;

/// Draws with an SDL_Renderer: a window's or a software renderer over a surface.
///
/// Stage coordinates are mapped to pixels by a viewport. Text is rendered at the pixel size it
/// is shown at (so it stays sharp in a big window) into textures kept by cache key, version and
/// scale. Raster pictures are loaded once per path; vector pictures (.svg) are rendered at the
/// pixel size they are shown at, and again only when that size changes (a new window scale), the
/// rendering for the old size then being dropped. Entries not drawn for a while are dropped at the
/// end of a frame, so memory follows what is on screen, and pictures together never keep more than
/// a budget (PICTURE_BUDGET_BYTES): past it the least recently drawn go first. Once the caches are warm a
/// frame allocates nothing.
///
/// The painter does not own the renderer and must be destroyed before it.
class SdlPainter : public Painter {
public:
    SdlPainter(SDL_Renderer* renderer, const FontSet& fonts);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void setViewport(const Viewport& viewport) { viewport_ = viewport; }
    const Viewport& viewport() const { return viewport_; }

    /// Clears the whole target to black (the letterbox included) and resets clipping.
    void beginFrame();
    /// Drops cache entries that have not been drawn for a while.
    void endFrame();

    void fillRect(const Rect& stageRect, Color color) override;
    /// The stroke lies inside the rectangle; `width` is in stage units (at least one pixel).
    void strokeRect(const Rect& stageRect, Color color, float width) override;
    void fillPolygon(const Point* stagePoints, int count, Color color) override;
    void drawText(const TextLayout& layout, const Transform& transform, const void* cacheKey,
                  std::uint64_t version) override;
    void drawImage(const std::string& path, const Rect& stageRect, float alpha,
                   std::optional<Color> tint) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;

    /// How many text and picture entries are cached now (for tests of eviction).
    std::size_t cachedTextCount() const { return texts_.size(); }
    std::size_t cachedImageCount() const;
    /// Bytes of pixels that the cached pictures hold (four per pixel of every texture).
    std::size_t cachedPictureBytes() const { return pictureBytes_; }

    /// How many bytes of picture textures the painter keeps at most, beyond those drawn in the
    /// current frame: a whole-stage backdrop at 1920 x 1280 pixels is about 10 MB.
    static constexpr std::size_t PICTURE_BUDGET_BYTES = std::size_t{96} << 20;
    /// Another budget (tests use small ones).
    void setPictureBudget(std::size_t bytes) { pictureBudget_ = bytes; }
    /// Renders large vector pictures (more than 320 x 240 pixels) on threads of their own instead
    /// of within the frame: a whole-stage drawing takes a tenth of a second at 1920 pixels, which
    /// would stall a scene's entry. Until a rendering is done the picture is drawn from one for
    /// another size, or not at all (the entry fades in from nothing). Off by default, so that a
    /// screenshot shows every picture.
    void setRenderAhead(bool on) { renderAhead_ = on; }
    /// Whether the last frame drew a picture whose rendering at its size was still under way:
    /// the next frame then shows something new even if nothing on the stage changed.
    bool waitingForPictures() const { return waitingForPictures_; }
    /// Waits for the renderings under way (tests).
    void finishRenderings();

    /// Frames an entry may go undrawn before it is dropped.
    static constexpr std::uint64_t EVICT_AFTER_FRAMES = 300;

private:
    struct TextureCloser {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    using TexturePtr = std::unique_ptr<SDL_Texture, TextureCloser>;

    /// One text run rendered in its own colour; opacity is applied when it is drawn. The
    /// software renderer blends a colour-modulated texture on a path several times slower than
    /// a plain one, so a tint gets a texture of its own, rendered when first drawn so tinted.
    struct GlyphRun {
        TexturePtr texture;
        TexturePtr tinted;
        std::optional<Color> tintedWith;
        /// What the run was rendered from, to render it again in a tint.
        TTF_Font* font = nullptr;
        std::string text;
        /// Placement in the layout's units.
        float x = 0;
        float y = 0;
        float w = 0;
        float h = 0;
        Color color;
    };
    struct TextKey {
        const void* owner;
        int scaleSteps;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        std::uint64_t version = 0;
        std::uint64_t fingerprint = 0;
        std::vector<GlyphRun> runs;
        std::uint64_t lastUsed = 0;
    };
    /// A picture as drawn at one pixel size (a raster picture has one, at its own size: 0 x 0).
    struct Rendition {
        Rendition() = default;
        Rendition(Rendition&&) = default;
        Rendition& operator=(Rendition&&) = default;
        /// A rendering still under way is waited for and its pixels freed.
        ~Rendition();
        int w = 0;
        int h = 0;
        /// The pixels being rendered on another thread, until they become the texture.
        std::future<SDL_Surface*> pending;
        TexturePtr texture;
        /// White with the picture's alpha, made when the picture is first drawn tinted.
        TexturePtr silhouette;
        /// No pixel is translucent, so an untinted, unfaded copy needs no blending.
        bool opaque = false;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    struct ImageEntry {
        bool vector = false;
        bool failed = false;
        std::vector<Rendition> renditions;
    };

    SDL_FRect toPixels(const Rect& stageRect) const;
    void setDrawColor(Color color);
    /// Whether the current clip leaves nothing to draw on.
    bool clippedAway() const;
    void applyClip();
    void renderRuns(const TextLayout& layout, int scaleSteps, std::vector<GlyphRun>& out) const;
    void drawRuns(std::vector<GlyphRun>& runs, const Transform& transform, float renderScale);
    SDL_Texture* glyphTexture(TTF_Font* font, const std::string& text, Color color) const;
    SDL_Texture* tintedRun(GlyphRun& run, Color tint) const;
    ImageEntry& image(const std::string& path);
    /// The rendition of the picture for a pixel size, made if need be; null if it cannot be read.
    Rendition* rendition(const std::string& path, ImageEntry& entry, int w, int h);
    /// Makes the texture of a rendition from its pixels (taking them) and returns the rendition;
    /// null, and the entry failed, when there are none.
    Rendition* finishRendition(const std::string& path, ImageEntry& entry, Rendition& r,
                               SDL_Surface* loaded);
    /// The rendition of the entry drawn most recently that is ready, if any.
    Rendition* readyRendition(ImageEntry& entry);
    /// Reads or renders the pixels; safe on any thread.
    static SDL_Surface* loadSurface(const std::string& path, const ImageEntry& entry, int w, int h);
    SDL_Texture* silhouetteOf(const std::string& path, const ImageEntry& entry, Rendition& r);
    void dropRendition(ImageEntry& entry, std::size_t index);
    void keepPicturesInBudget();
    void drawMissing(const Rect& stageRect, float alpha);
    void evict();

    SDL_Renderer* renderer_;
    const FontSet& fonts_;
    Viewport viewport_;
    // From 1, so that an entry's lastUsed of 0 means it was never built.
    std::uint64_t frame_ = 1;
    std::vector<Rect> clips_;
    bool clipEmpty_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<GlyphRun> uncachedRuns_;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts_;
    std::unordered_map<std::string, ImageEntry> images_;
    std::size_t pictureBytes_ = 0;
    std::size_t pictureBudget_ = PICTURE_BUDGET_BYTES;
    bool renderAhead_ = false;
    bool waitingForPictures_ = false;
};

}  // namespace engine
