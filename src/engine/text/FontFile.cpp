/*
 * Opens a font, accepts only a non-empty regular file, and maps it read only. The descriptor is
 * closed straight away, since a mapping stays valid without it. The object owns the mapping: a
 * move hands over pointer and size and leaves the source null, so its destructor unmaps nothing.
 */
#include "engine/text/FontFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace engine {

namespace {

Error failure(const std::filesystem::path& path, int error) {
    return Error{"cannot map font " + path.string() + ": " + std::strerror(error)};
}

}  // namespace

Result<FontFile> FontFile::map(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure(path, errno);
    struct stat info {};
    // mmap fails for a length of zero, so an empty file is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        const int error = errno != 0 ? errno : EINVAL;
        ::close(fd);
        return failure(path, error);
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved before the close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (data == MAP_FAILED) return failure(path, error);
    return FontFile(data, size);
}

FontFile::~FontFile() { unmap(); }

FontFile::FontFile(FontFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FontFile& FontFile::operator=(FontFile&& other) noexcept {
    // Without this check a self-move would unmap the very data it is about to keep.
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void FontFile::unmap() {
    if (data_ != nullptr) ::munmap(const_cast<void*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

SDL_RWops* FontFile::stream() const { return SDL_RWFromConstMem(data_, static_cast<int>(size_)); }

}  // namespace engine
