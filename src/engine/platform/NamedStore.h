#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/StoreFiles.h"

namespace engine {

/// One named store of the device's local storage: a map of text keys to text values, kept in one
/// file of the data directory between runs. Keys and values may hold any bytes ("=", "&", line
/// feeds, NUL, UTF-8). Changes stay in memory until flush() or clear() writes the store out; a
/// write replaces the file in one rename, so the file always holds either the old or the new
/// contents.
///
/// File format, version 1 (all numbers decimal, every line ends with a line feed):
///
///     NAMEDSTORE 1
///     ENTRIES <count>
///     <key length> <value length>       (one record per entry, keys in ascending byte order)
///     <key bytes><value bytes>
///     ...
///     CRC32 <8 lowercase hex digits>    (CRC-32 of every byte before this line)
///
/// Lengths are in bytes, so a value may hold line feeds or anything else without escaping. A
/// file that is empty, cut short, larger than store_files::LARGEST_FILE, has a wrong checksum or
/// is not in this format is damaged.
///
/// Each write keeps the file it replaces as "<file>.prev", the previous generation, which stands
/// in for a damaged store. Instances of the game on one data directory take turns through the
/// directory's lock, so every read finds one whole write.
class NamedStore {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    /// Opens the store `name` in `dir`; never fails. A store that was never written starts empty.
    /// A file that cannot be read or is damaged is moved aside to "<file>.corrupt-<n>" (never
    /// over an earlier one), and the store holds the previous generation instead, written back
    /// as the current one at once; without a good one it starts empty. One line on stderr says
    /// what and where.
    static NamedStore open(const std::filesystem::path& dir, std::string_view name);

    /// The values that the bytes of a store file hold, or what is wrong with them, as a phrase
    /// that can follow the file's path.
    static Result<Values> decode(std::string_view file);

    NamedStore(NamedStore&&) = default;
    NamedStore& operator=(NamedStore&&) = default;
    NamedStore(const NamedStore&) = delete;
    NamedStore& operator=(const NamedStore&) = delete;

    const std::string& name() const { return name_; }
    /// The file the store is written to.
    const std::filesystem::path& filePath() const { return file_; }

    std::optional<std::string> get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    bool empty() const { return values_.empty(); }
    /// Every key and value, in ascending byte order of the keys.
    const Values& values() const { return values_; }

    /// Writes the store out now. On failure the file keeps its previous contents, the values in
    /// memory stay as they are (a later flush tries again), one line goes to stderr and the
    /// error is returned.
    Result<bool> flush();
    /// Empties the store and writes that out, as flush() does, dropping the previous generation;
    /// on failure the store stays empty in memory while the file keeps its previous contents.
    Result<bool> clear();
    /// Whether the values in memory differ from what was last read or written.
    bool unsaved() const { return unsaved_; }

    /// Lets a test stop the writer between its steps.
    void setWriteStepHook(WriteStepHook hook) { hook_ = std::move(hook); }

private:
    NamedStore(std::string name, std::filesystem::path file)
        : name_(std::move(name)), file_(std::move(file)) {}

    std::string name_;
    std::filesystem::path file_;
    Values values_;
    bool unsaved_ = false;
    WriteStepHook hook_;
};

}  // namespace engine
