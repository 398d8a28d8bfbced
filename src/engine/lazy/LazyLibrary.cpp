/*
 * Opens the library once, even when several threads ask together, then looks up names in it; a
 * failed open is remembered and not tried again.
 */
#include "engine/lazy/LazyLibrary.h"

#include <SDL_loadso.h>

#include <cstdio>

namespace engine {

void* LazyLibrary::find(const char* name) {
    std::call_once(opened_, [this] {
        handle_ = SDL_LoadObject(soname_);
        if (handle_ == nullptr) std::fprintf(stderr, "cannot load %s: %s\n", soname_, SDL_GetError());
    });
    if (handle_ == nullptr) return nullptr;
    void* fn = SDL_LoadFunction(handle_, name);
    if (fn == nullptr) std::fprintf(stderr, "%s has no %s\n", soname_, name);
    return fn;
}

}  // namespace engine
