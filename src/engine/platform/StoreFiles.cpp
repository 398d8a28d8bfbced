#include "engine/platform/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/platform/DirectoryLock.h"

namespace engine {

std::string_view toString(WriteStep step) {
    switch (step) {
        case WriteStep::TempWritten:
            return "temporary file written";
        case WriteStep::TempSynced:
            return "temporary file synced";
        case WriteStep::PreviousKept:
            return "previous generation kept";
        case WriteStep::Renamed:
            return "renamed";
        case WriteStep::DirectorySynced:
            return "directory synced";
    }
    return "unknown step";
}

namespace store_files {

namespace {

constexpr std::string_view kSuffix = ".store";
// File names are limited to 255 bytes; the set-aside and temporary names add up to about 25.
constexpr std::size_t kLongestStem = 200;
constexpr std::size_t kKeptOfLongStem = 180;

bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string systemError(int error) { return std::generic_category().message(error); }

Error failure(std::string_view what, const std::filesystem::path& path, int error) {
    return Error{std::string(what) + " " + path.string() + " (" + systemError(error) + ")"};
}

/// Closes its descriptor when it goes, for the paths that give up early.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    /// Closes now and answers the errno of a failed close, or 0.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

/// Writes all of `bytes`; answers 0 or the errno of the failed write.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

/// Makes a rename in `dir` durable. File systems that cannot sync a directory say EINVAL; there
/// is nothing more to do on them.
int syncDirectory(const std::filesystem::path& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
    return fd.close();
}

std::filesystem::path directoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

}  // namespace

std::string fileNameFor(std::string_view storeName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string stem;
    for (unsigned char c : storeName) {
        if (keptAsIs(c)) {
            stem += static_cast<char>(c);
        } else {
            stem += '%';
            stem += kHex[c >> 4];
            stem += kHex[c & 0xF];
        }
    }
    if (stem.size() > kLongestStem) {
        std::size_t keep = kKeptOfLongStem;
        // Do not cut an escape in two.
        if (stem[keep - 1] == '%')
            keep -= 1;
        else if (stem[keep - 2] == '%')
            keep -= 2;
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(fnv1a(storeName)));
        // "~" never comes out of the encoding above, so a shortened name meets no other name.
        stem = stem.substr(0, keep) + "~" + hash;
    }
    return stem + std::string(kSuffix);
}

std::string temporaryPrefixFor(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

std::filesystem::path previousPathFor(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous += ".prev";
    return previous;
}

void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = temporaryPrefixFor(file);
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(directoryOf(file), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) ::unlink(it->path().c_str());
    }
}

Result<std::optional<std::string>> readFile(const std::filesystem::path& file, std::size_t largest,
                                            std::string_view header) {
    // O_NONBLOCK: a FIFO in the store's place must not hang the start.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return failure("cannot read", file, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return failure("cannot read", file, errno);
    if (S_ISDIR(info.st_mode)) return failure("cannot read", file, EISDIR);
    if (!S_ISREG(info.st_mode)) return Error{file.string() + " is not a regular file"};
    const auto tooLarge = [&] {
        return Error{file.string() + " is larger than the " + std::to_string(largest) +
                     " bytes a store may be"};
    };
    if (static_cast<std::uintmax_t>(info.st_size) > largest) return tooLarge();
    std::string contents;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure("cannot read", file, errno);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
        // The file may grow while it is read.
        if (contents.size() > largest) return tooLarge();
        if (contents.size() >= header.size() && !contents.starts_with(header)) break;
    }
    if (!contents.empty() && !contents.starts_with(header)) {
        return Error{file.string() + " is not a store file"};
    }
    return std::optional<std::string>{std::move(contents)};
}

namespace {

/// A temporary file beside `file` that no other writer uses, created empty.
Result<std::filesystem::path> createTemporary(const std::filesystem::path& file, int& fd) {
    static unsigned counter = 0;
    const std::filesystem::path dir = directoryOf(file);
    const std::string prefix = temporaryPrefixFor(file) + std::to_string(::getpid()) + "-";
    for (;;) {
        std::filesystem::path temp = dir / (prefix + std::to_string(++counter));
        // O_EXCL and O_NOFOLLOW: never write into a file or through a link that was there.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) return temp;
        if (errno != EEXIST) return failure("cannot create", temp, errno);
    }
}

/// Makes the current `file` also the previous generation, in one rename, so that "<file>.prev"
/// always holds a whole file. Answers 0 or the errno of what failed; no file yet is no failure.
int keepPrevious(const std::filesystem::path& file, const std::filesystem::path& temp) {
    std::filesystem::path link = temp;
    link += "-prev";
    if (::link(file.c_str(), link.c_str()) != 0) return errno == ENOENT ? 0 : errno;
    if (::rename(link.c_str(), previousPathFor(file).c_str()) != 0) {
        int error = errno;
        ::unlink(link.c_str());
        return error;
    }
    return 0;
}

}  // namespace

Result<bool> replaceFile(const std::filesystem::path& file, std::string_view bytes,
                         const WriteStepHook& hook) {
    const std::filesystem::path dir = directoryOf(file);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Error e = failure("cannot create", dir, ec.value());
        e.message += "; nothing was written";
        return e;
    }
    // Another instance of the game on the same directory waits here until this write is done.
    DirectoryLock lock(dir);
    removeStaleTemporaries(file);

    int rawFd = -1;
    Result<std::filesystem::path> created = createTemporary(file, rawFd);
    constexpr std::string_view kOldKept = "; the previous file is kept";
    if (!created) return Error{created.error().message + std::string(kOldKept)};
    const std::filesystem::path temp = created.value();
    FileDescriptor fd(rawFd);

    // Every error says which file the store now holds, since that is what the caller must know.
    constexpr std::string_view kNewInPlace = "; the new file is in place";
    auto verdict = [&](WriteStep step) { return hook ? hook(step) : StepVerdict::Continue; };
    auto stopped = [&](WriteStep step, StepVerdict v) {
        const bool renamed = step == WriteStep::Renamed || step == WriteStep::DirectorySynced;
        if (v == StepVerdict::Fail && !renamed) ::unlink(temp.c_str());
        return Error{std::string(v == StepVerdict::Crash ? "interrupted" : "failed") + " writing " +
                     file.string() + " after step: " + std::string(toString(step)) +
                     std::string(renamed ? kNewInPlace : kOldKept)};
    };
    auto giveUp = [&](std::string_view what, const std::filesystem::path& path, int error) {
        ::unlink(temp.c_str());
        Error e = failure(what, path, error);
        e.message += kOldKept;
        return e;
    };

    if (int error = writeAll(fd.get(), bytes)) return giveUp("cannot write", temp, error);
    if (StepVerdict v = verdict(WriteStep::TempWritten); v != StepVerdict::Continue) {
        return stopped(WriteStep::TempWritten, v);
    }

    if (::fsync(fd.get()) != 0) return giveUp("cannot sync", temp, errno);
    if (int error = fd.close()) return giveUp("cannot close", temp, error);
    if (StepVerdict v = verdict(WriteStep::TempSynced); v != StepVerdict::Continue) {
        return stopped(WriteStep::TempSynced, v);
    }

    if (int error = keepPrevious(file, temp)) {
        return giveUp("cannot keep the previous generation of", file, error);
    }
    if (StepVerdict v = verdict(WriteStep::PreviousKept); v != StepVerdict::Continue) {
        return stopped(WriteStep::PreviousKept, v);
    }

    if (::rename(temp.c_str(), file.c_str()) != 0) return giveUp("cannot replace", file, errno);
    if (StepVerdict v = verdict(WriteStep::Renamed); v != StepVerdict::Continue) {
        return stopped(WriteStep::Renamed, v);
    }

    // The new contents are in place from here on; a failure now only means they may not yet be
    // on the disk.
    if (int error = syncDirectory(dir)) {
        Error e = failure("cannot sync directory", dir, error);
        e.message += std::string(kNewInPlace) + " but may not be on the disk yet";
        return e;
    }
    if (StepVerdict v = verdict(WriteStep::DirectorySynced); v != StepVerdict::Continue) {
        return stopped(WriteStep::DirectorySynced, v);
    }
    return true;
}

void removePrevious(const std::filesystem::path& file) { ::unlink(previousPathFor(file).c_str()); }

Result<std::filesystem::path> setAside(const std::filesystem::path& file) {
    constexpr int kMostSetAside = 10000;
    for (int n = 1; n <= kMostSetAside; ++n) {
        std::filesystem::path target = file;
        target += ".corrupt-" + std::to_string(n);
        // A hard link cannot replace an existing name, so an earlier set-aside file is never
        // overwritten; the original name is then dropped.
        if (::link(file.c_str(), target.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                int error = errno;
                ::unlink(target.c_str());
                return failure("cannot move aside", file, error);
            }
            return target;
        }
        if (errno == EEXIST) continue;
        // Only a missing hard link (a directory in the store's place, or a file system without
        // them) has a way round; any other failure, such as a name too long, is what failed.
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP) {
            return failure("cannot move aside", file, errno);
        }
        // Rename into a name that is free now.
        std::error_code ec;
        std::filesystem::file_type type = std::filesystem::symlink_status(target, ec).type();
        if (type != std::filesystem::file_type::not_found) {
            if (ec && ec != std::errc::no_such_file_or_directory) {
                return failure("cannot move aside", file, ec.value());
            }
            continue;
        }
        if (::rename(file.c_str(), target.c_str()) != 0) {
            return failure("cannot move aside", file, errno);
        }
        return target;
    }
    return Error{"cannot move aside " + file.string() + " (too many earlier set-aside files)"};
}

}  // namespace store_files

}  // namespace engine
