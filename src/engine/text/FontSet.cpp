#include "engine/text/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Beyond this a font size is a content mistake; clamping keeps FreeType from huge allocations.
constexpr int kMaxPixelSize = 512;

// The fallback estimate: Latin letters about half as wide as they are tall, everything encoded
// in three or more UTF-8 bytes (Chinese among it) square.
float estimateWidth(std::string_view utf8, int px) {
    float width = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;
        width += c >= 0xE0 ? static_cast<float>(px) : std::ceil(px * 0.55f);
    }
    return width;
}

}  // namespace

void FontSet::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

FontSet::FontSet() {
    locator_.emplace();
    useFace(locator_->chineseFace());
}

FontSet::FontSet(Result<FontFace> face) { useFace(std::move(face)); }

FontSet::~FontSet() {
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

void FontSet::useFace(Result<FontFace> face) {
    if (!face) return fail(face.error().message);
    // SDL_ttf counts its initialisations, so every set starts and stops it independently.
    if (TTF_Init() != 0) {
        return fail(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
    ttfStarted_ = true;
    face_ = std::move(face).value();
    // Without the mapping the fonts read the file by its path, only slower.
    if (auto mapped = FontFile::map(face_->path)) file_.emplace(std::move(mapped).value());
    // Opening one size now finds a broken file at start-up rather than at the first subtitle.
    font(TextStyle{});
}

// A bare line: the message says what and where, and the game carries on with the estimate.
void FontSet::fail(const std::string& message) const {
    std::fprintf(stderr, "%s\n", message.c_str());
    face_.reset();
}

int FontSet::pixelSize(float size) {
    if (!(size >= 1)) return 1;  // also catches NaN
    if (size >= kMaxPixelSize) return kMaxPixelSize;
    return static_cast<int>(std::lround(size));
}

TTF_Font* FontSet::fontAtPixels(int pixelSize, bool bold) const {
    if (!face_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    TTF_Font* font = file_ ? TTF_OpenFontIndexRW(file_->stream(), 1, pixelSize, face_->index)
                           : TTF_OpenFontIndex(face_->path.c_str(), pixelSize, face_->index);
    if (font == nullptr) {
        fail("cannot open font " + face_->path + " face " + std::to_string(face_->index) + ": " +
             TTF_GetError());
        return nullptr;
    }
    // The faces we ship have no bold cut; SDL_ttf emboldens the regular one.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_.emplace(key, FontPtr(font));
    return font;
}

TTF_Font* FontSet::font(const TextStyle& style) const {
    return fontAtPixels(pixelSize(style.size), style.bold);
}

float FontSet::width(std::string_view utf8, const TextStyle& style) const {
    if (utf8.empty()) return 0;
    TTF_Font* f = font(style);
    int w = 0;
    // SDL_ttf wants a terminated string, and a view need not be one.
    if (f == nullptr || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, nullptr) != 0) {
        return estimateWidth(utf8, pixelSize(style.size));
    }
    return static_cast<float>(w);
}

float FontSet::lineHeight(const TextStyle& style) const {
    TTF_Font* f = font(style);
    if (f == nullptr) return std::ceil(pixelSize(style.size) * 1.25f);
    return static_cast<float>(TTF_FontLineSkip(f));
}

float FontSet::ascent(const TextStyle& style) const {
    TTF_Font* f = font(style);
    if (f == nullptr) return static_cast<float>(pixelSize(style.size));
    return static_cast<float>(TTF_FontAscent(f));
}

}  // namespace engine
