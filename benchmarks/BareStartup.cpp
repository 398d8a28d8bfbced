// The least a start-up needs: find the Chinese font through fontconfig, open it, draw one line of
// text and present one frame, headless (a software renderer over a surface) or in a window.
// The start-up benchmark times this program beside the game.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Face {
    std::string path;
    // Which face to open inside the file, since a font collection holds several; it stays 0 when
    // the match gives no index.
    int index = 0;
};

// Asks fontconfig for its best match and copies the result into `face`; on false, `face` is left
// as it was.
bool findChineseFace(Face& face) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    // The matcher expects both substitutions first: the configuration's rules, then defaults for
    // what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    // A match is only the nearest font there is and may lack Chinese, so its character set must
    // also hold 中 (U+4E2D), which the drawn line begins with.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
              FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
              FcCharSetHasChar(chars, 0x4E2D);
    if (ok) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        face.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
    }
    FcPatternDestroy(match);
    return ok;
}

void drawFrame(SDL_Renderer* renderer, TTF_Font* font) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "中文 English", SDL_Color{255, 255, 255, 255});
    // Without a text surface the cleared frame is still presented.
    if (text != nullptr) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
        SDL_Rect dst{10, 10, text->w, text->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(text);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::strcmp(argv[1], "window") == 0;
    Face face;
    // FcInit() comes first: the search uses the configuration it loads.
    if (!FcInit() || !findChineseFace(face)) {
        std::fputs("no Chinese font\n", stderr);
        return 1;
    }
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), 16, face.index);
    if (font == nullptr) return 1;
    if (window) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         1200, 800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* r =
            SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // When no accelerated renderer can be made, the window is drawn in software.
        if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        if (r == nullptr) return 1;
        drawFrame(r, font);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
    } else {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        if (r == nullptr) return 1;
        drawFrame(r, font);
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
