#include "engine/render/Screenshot.h"

#include <SDL_image.h>

#include <cmath>
#include <string>

#include "engine/core/Stage.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

struct RendererCloser {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

}  // namespace

Result<Screenshot::SurfacePtr> Screenshot::render(const Stage& stage, const FontSet& fonts,
                                                  float scale) {
    if (!(scale > 0))
        return Error{"screenshot scale must be positive, not " + std::to_string(scale)};
    const int w = static_cast<int>(std::lround(stage.width() * scale));
    const int h = static_cast<int>(std::lround(stage.height() * scale));
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Error{std::string("cannot make a screenshot surface: ") + SDL_GetError()};
    std::unique_ptr<SDL_Renderer, RendererCloser> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Error{std::string("cannot make a software renderer: ") + SDL_GetError()};
    {
        // The painter's textures belong to the renderer and go first.
        SdlPainter painter(renderer.get(), fonts);
        painter.setViewport(Viewport{scale, 0, 0});
        painter.beginFrame();
        Renderer().render(stage, painter);
        painter.endFrame();
    }
    SDL_RenderPresent(renderer.get());
    return surface;
}

Result<bool> Screenshot::save(const Stage& stage, const FontSet& fonts,
                              const std::filesystem::path& file, float scale) {
    auto surface = render(stage, fonts, scale);
    if (!surface) return surface.error();
    if (IMG_SavePNG(surface.value().get(), file.c_str()) != 0) {
        return Error{"cannot write screenshot " + file.string() + ": " + IMG_GetError()};
    }
    return true;
}

Result<bool> Screenshot::save(const Stage& stage, const std::filesystem::path& file, float scale) {
    return save(stage, Platform::get().fonts(), file, scale);
}

}  // namespace engine
