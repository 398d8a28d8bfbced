#pragma once

#include <filesystem>

namespace engine {

/// An exclusive lock on a directory, shared by every process that takes it, held until the lock
/// goes. Two instances of the game on one data directory take it around every read and write of
/// a store, so that their writes never meet. The kernel drops it when a process dies.
class DirectoryLock {
public:
    /// Waits until the lock on `dir` is free and takes it. A directory that cannot be opened
    /// (it does not exist yet) gives a lock that holds nothing.
    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
