#pragma once

#include <cstddef>
#include <filesystem>

#include "engine/core/Result.h"

struct SDL_RWops;

namespace engine {

/// A font file mapped into memory, read only. Fonts opened from it read their glyphs from the
/// mapping: opened by path, every glyph the font loads costs a seek and a read of the file.
/// Only the pages touched take memory, and the system may drop them again.
class FontFile {
public:
    static Result<FontFile> map(const std::filesystem::path& path);
    ~FontFile();
    FontFile(FontFile&& other) noexcept;
    FontFile& operator=(FontFile&& other) noexcept;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    /// A stream over the whole file, for SDL_ttf to own and close; the file must outlive it.
    SDL_RWops* stream() const;

private:
    FontFile(const void* data, std::size_t size) : data_(data), size_(size) {}
    void unmap();

    const void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace engine
