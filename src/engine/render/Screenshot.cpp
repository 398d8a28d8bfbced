/*
 * Draws a stage into an off-screen surface with SDL's software renderer and can store it as a PNG.
 * save() calls render(), encodes the surface into a string through a memory-backed SDL_RWops, then
 * writes that string with the C file functions. Each step returns a Result and the first error
 * ends the chain, so a failed rendering or encoding leaves the file untouched.
 */
#include "engine/render/Screenshot.h"

#include <SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// SDL's own file output does not report a failed write (a full disk leaves an empty file), so
// the PNG is made in memory and written out with every step checked.
size_t appendToString(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::string*>(context->hidden.unknown.data1);
    bytes->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not of bytes.
    return count;
}

int closeMemory(SDL_RWops* context) {
    // Frees only the stream; the string behind it belongs to encodePng().
    SDL_FreeRW(context);
    return 0;
}

Result<std::string> encodePng(SDL_Surface* surface) {
    std::string bytes;
    SDL_RWops* out = SDL_AllocRW();
    if (!out) return Error{std::string("cannot encode a screenshot: ") + SDL_GetError()};
    out->hidden.unknown.data1 = &bytes;
    out->write = appendToString;
    out->close = closeMemory;
    // The 1 hands the stream over to SDL_image, which closes it through closeMemory(), so it is
    // not freed here.
    if (IMG_SavePNG_RW(surface, out, 1) != 0) {
        return Error{std::string("cannot encode a screenshot: ") + IMG_GetError()};
    }
    return bytes;
}

Result<bool> writeFile(const std::filesystem::path& file, const std::string& bytes) {
    auto failed = [&] {
        return Error{"cannot write screenshot " + file.string() + ": " + std::strerror(errno)};
    };
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return failed();
    // Buffered bytes may fail only on their way out, so the flush counts as part of the write.
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    // fclose() may change errno, so the write's own error is saved and put back for the message.
    const int writeError = errno;
    // fclose() stands first in the condition, so the file is closed even when the write failed.
    if (std::fclose(out) != 0 || !written) {
        if (!written) errno = writeError;
        return failed();
    }
    return true;
}

}  // namespace

Result<Screenshot::SurfacePtr> Screenshot::render(const Stage& stage, const FontSet& fonts,
                                                  float scale) {
    // Negated so that NaN is refused too, since every ordered comparison with NaN is false.
    if (!(scale > 0))
        return Error{"screenshot scale must be positive, not " + std::to_string(scale)};
    // Rounded to the nearest pixel: a width of 801 at scale 0.5 is 400.5, which gives 401.
    const int w = static_cast<int>(std::lround(stage.width() * scale));
    const int h = static_cast<int>(std::lround(stage.height() * scale));
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Error{std::string("cannot make a screenshot surface: ") + SDL_GetError()};
    // The renderer draws into the surface without owning it, so the surface outlives it and goes
    // to the caller.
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
    // SDL may still hold queued drawing commands; presenting runs them, so the pixels are in the
    // surface before it is returned.
    SDL_RenderPresent(renderer.get());
    return surface;
}

Result<bool> Screenshot::save(const Stage& stage, const FontSet& fonts,
                              const std::filesystem::path& file, float scale) {
    auto surface = render(stage, fonts, scale);
    if (!surface) return surface.error();
    Result<std::string> png = encodePng(surface.value().get());
    if (!png) return png.error();
    return writeFile(file, png.value());
}

Result<bool> Screenshot::save(const Stage& stage, const std::filesystem::path& file, float scale) {
    return save(stage, Platform::get().fonts(), file, scale);
}

}  // namespace engine
