// SDL_image, opened when the first picture file is drawn or a screenshot is written; it brings
// the readers of many picture formats.

#include <SDL_image.h>

#include "engine/lazy/LazyLibrary.h"

namespace {
// Keeps the name alone; the library is opened by the first IMG_ call below.
engine::LazyLibrary image("libSDL2_image-2.0.so.0");
}  // namespace

// The fallback sets SDL's error text, so a caller that prints SDL_GetError() gets a reason. The
// comma expression then yields null, and its parentheses keep the preprocessor from splitting it
// into two macro arguments. The functions that return int use SDL_SetError directly, because it
// returns -1, their failure value.
CORVANE_LAZY_FUNCTION(image, SDL_Surface*, IMG_Load, (const char* file), (file),
                      (SDL_SetError("the picture library is missing"), nullptr))
CORVANE_LAZY_FUNCTION(image, SDL_Texture*, IMG_LoadTexture, (SDL_Renderer * r, const char* file),
                      (r, file), (SDL_SetError("the picture library is missing"), nullptr))
CORVANE_LAZY_FUNCTION(image, int, IMG_SavePNG, (SDL_Surface * surface, const char* file),
                      (surface, file), SDL_SetError("the picture library is missing"))
CORVANE_LAZY_FUNCTION(image, SDL_Surface*, IMG_Load_RW, (SDL_RWops * source, int freeSource),
                      (source, freeSource), (SDL_SetError("the picture library is missing"), nullptr))
CORVANE_LAZY_FUNCTION(image, SDL_Surface*, IMG_LoadSizedSVG_RW,
                      (SDL_RWops * source, int width, int height), (source, width, height),
                      (SDL_SetError("the picture library is missing"), nullptr))
CORVANE_LAZY_FUNCTION(image, int, IMG_SavePNG_RW, (SDL_Surface * surface, SDL_RWops* destination, int freeDestination),
                      (surface, destination, freeDestination),
                      SDL_SetError("the picture library is missing"))
