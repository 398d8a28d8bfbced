#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"

namespace engine {

class FontSet;
class Stage;

/// Pictures of the stage drawn without a window, with the software renderer: what a player
/// would see at the stage's own size (or a multiple of it), and the same on every machine.
class Screenshot {
public:
    struct SurfaceCloser {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;

    /// The stage drawn into a new RGBA32 surface of (stage size x scale) pixels, its text set
    /// in `fonts`.
    static Result<SurfacePtr> render(const Stage& stage, const FontSet& fonts, float scale = 1);
    /// The stage drawn and written to a PNG file; the error says which file and why.
    static Result<bool> save(const Stage& stage, const FontSet& fonts,
                             const std::filesystem::path& file, float scale = 1);
    /// The same with the installed platform's fonts.
    static Result<bool> save(const Stage& stage, const std::filesystem::path& file,
                             float scale = 1);
};

}  // namespace engine
