#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Painter.h"

namespace engine {
class FontSet;
class Stage;
}  // namespace engine

/// The least a frame needs to put the same pixels on screen: the game's drawing of one frame,
/// recorded once as pixel rectangles, polygons and text textures, then drawn again with the
/// fewest SDL calls (opaque fills unblended and batched, text from cached textures).
class FramePlayback : public engine::Painter {
public:
    /// Records what the stage draws now, at `scale` pixels per stage unit.
    FramePlayback(SDL_Renderer* renderer, const engine::FontSet& fonts, float scale);
    ~FramePlayback() override;
    FramePlayback(const FramePlayback&) = delete;
    FramePlayback& operator=(const FramePlayback&) = delete;

    void record(const engine::Stage& stage);
    /// Clears and draws the recorded frame.
    void play();
    std::size_t calls() const { return ops_.size(); }

    void fillRect(const engine::Rect& stageRect, engine::Color color) override;
    void strokeRect(const engine::Rect& stageRect, engine::Color color, float width) override;
    void fillPolygon(const engine::Point* stagePoints, int count, engine::Color color) override;
    void drawText(const engine::TextLayout& layout, const engine::Transform& transform,
                  const void* cacheKey, std::uint64_t version) override;
    void drawImage(const std::string& path, const engine::Rect& stageRect, float alpha,
                   std::optional<engine::Color> tint) override;
    void pushClip(const engine::Rect& stageRect) override;
    void popClip() override;

private:
    enum class Kind { OpaqueRects, BlendedRect, Polygon, Texture, Clip };
    struct Op {
        Kind kind = Kind::Clip;
        SDL_Color color{};
        std::vector<SDL_Rect> rects = {};
        std::vector<SDL_Vertex> vertices = {};
        SDL_Texture* texture = nullptr;
        bool noClip = false;
    };
    SDL_Rect pixels(const engine::Rect& stageRect) const;
    void addRect(const SDL_Rect& r, engine::Color color);
    void setClip();

    SDL_Renderer* renderer_;
    const engine::FontSet& fonts_;
    float scale_;
    std::vector<engine::Rect> clips_;
    std::vector<Op> ops_;
    std::vector<SDL_Texture*> textures_;
};
