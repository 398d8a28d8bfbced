#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// The steps of replacing a store file, in the order the writer takes them. Until `Renamed` the
/// old file is untouched; from `Renamed` on the new one is in its place.
enum class WriteStep {
    TempWritten,      ///< the new contents are in the temporary file beside the store file
    TempSynced,       ///< the temporary file is on the disk and closed
    PreviousKept,     ///< the old file is also the previous generation, "<file>.prev"
    Renamed,          ///< the temporary file has replaced the store file in one rename
    DirectorySynced,  ///< the rename itself is on the disk
};

std::string_view toString(WriteStep step);

/// What the writer does after a step.
enum class StepVerdict {
    Continue,  ///< go on with the next step
    Fail,   ///< give up as after a failed system call: remove the temporary file, return an error
    Crash,  ///< stop dead as a killed process would, leaving every file as it is
};

/// Called after each step that succeeded. Tests use it to stop the writer between its steps;
/// the game leaves it empty.
using WriteStepHook = std::function<StepVerdict(WriteStep)>;

/// The file operations under the named stores: where a store lives, reading it, replacing it
/// without ever leaving a half-written file in its place, keeping the generation before, and
/// setting a damaged one aside.
namespace store_files {

/// The most a store file may hold; a larger one is damaged. Saved games are a few kilobytes.
constexpr std::size_t LARGEST_FILE = 16 * 1024 * 1024;

/// The file name of a store: letters, digits, "_" and "-" are kept; every other byte (".", "/",
/// "%", NUL, non-ASCII) is written as "%XX", so no name can climb out of the store directory or
/// land on another store's file, and "x.store.corrupt-1" is not the set-aside file of "x". The
/// suffix ".store" follows. A name too long for a file name keeps its start and ends with "~" and
/// a hash of the whole name.
std::string fileNameFor(std::string_view storeName);

/// Every temporary file of a write of `file` is named this and a suffix of its own, in the same
/// directory, so that two writers never share one.
std::string temporaryPrefixFor(const std::filesystem::path& file);
/// Where the generation before the current one of `file` is kept.
std::filesystem::path previousPathFor(const std::filesystem::path& file);
/// Removes the temporary files that writes of `file` killed on the way left behind. Only safe
/// while holding the directory's lock, since every live writer holds it too.
void removeStaleTemporaries(const std::filesystem::path& file);

/// The whole contents of `file`; no value when it does not exist; an error when it exists but
/// cannot be read (permissions, a directory in its place, not a regular file, an I/O error), is
/// larger than `largest` bytes or does not begin with `header` (checked before the rest is read).
Result<std::optional<std::string>> readFile(const std::filesystem::path& file,
                                            std::size_t largest = LARGEST_FILE,
                                            std::string_view header = {});

/// Puts `bytes` in place of `file`: creates the directory if needed, takes its lock, writes a
/// temporary file of its own beside it, syncs it, keeps the old file as the previous generation,
/// renames the temporary over `file` and syncs the directory. A failure before the rename leaves
/// `file` as it was and removes the temporary file.
Result<bool> replaceFile(const std::filesystem::path& file, std::string_view bytes,
                         const WriteStepHook& hook = {});

/// Drops the previous generation of `file`, if there is one.
void removePrevious(const std::filesystem::path& file);

/// Moves `file` to the first free "<file>.corrupt-<n>", n = 1, 2, ..., never over an earlier one;
/// answers where it went.
Result<std::filesystem::path> setAside(const std::filesystem::path& file);

}  // namespace store_files

}  // namespace engine
