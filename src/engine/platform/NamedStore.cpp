/*
 * Keeps a map of values in memory and moves it to and from a checksummed file. Opening reads and
 * decodes the file under the directory lock, and falls back to the previous generation, then to an
 * empty map, when the file is bad. Changes only touch the map and mark it unsaved; flushing
 * encodes the whole map and hands the bytes over to replace the file. Decoding proves the frame
 * and checksum first and parses entries only after that, so the writer and the reader must change
 * together.
 */
#include "engine/platform/NamedStore.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "engine/platform/DirectoryLock.h"

namespace engine {

namespace {

using Values = NamedStore::Values;

constexpr std::string_view kMagic = "NAMEDSTORE ";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kEntries = "ENTRIES ";
constexpr std::string_view kChecksum = "CRC32 ";
// The fixed width lets decode check the last line by its exact size: 6 + 8 + 1 = 15 bytes with the
// line feed.
constexpr std::size_t kChecksumDigits = 8;

// Table-driven CRC-32, low bit first; the table is built on the first call. The standard check
// text "123456789" gives cbf43926, and any change to the result would make existing files fail
// their checksum.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Zero-padded and lower case, because decode compares the stored digits as text, not as a number.
std::string hex8(std::uint32_t value) {
    char text[kChecksumDigits + 1];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// One entry "a" = "bc" becomes the lines "NAMEDSTORE 1", "ENTRIES 1", "1 2" and "abc", followed by
// the checksum line.
std::string encode(const Values& values) {
    std::string out;
    out += kMagic;
    out += kVersion;
    out += '\n';
    out += kEntries;
    out += std::to_string(values.size());
    out += '\n';
    for (const auto& [key, value] : values) {
        out += std::to_string(key.size());
        out += ' ';
        out += std::to_string(value.size());
        out += '\n';
        out += key;
        out += value;
        out += '\n';
    }
    // Taken before the checksum line is appended, so it covers the line feed that ends the last
    // record but nothing of its own line.
    const std::uint32_t sum = crc32(out);
    out += kChecksum;
    out += hex8(sum);
    out += '\n';
    return out;
}

/// Reads the parts of a file in order; every read answers false when the bytes do not fit.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool literal(std::string_view text) {
        if (!rest_.starts_with(text)) return false;
        rest_.remove_prefix(text.size());
        return true;
    }
    /// A decimal number ended by `delimiter`, which is consumed too.
    bool number(char delimiter, std::uint64_t& out) {
        // An empty number is refused here. Below, from_chars takes no sign or leading space,
        // reports overflow, and must stop exactly at the delimiter, so "12x" fails too.
        std::size_t end = rest_.find(delimiter);
        if (end == 0 || end == std::string_view::npos) return false;
        auto [ptr, ec] = std::from_chars(rest_.data(), rest_.data() + end, out);
        if (ec != std::errc() || ptr != rest_.data() + end) return false;
        rest_.remove_prefix(end + 1);
        return true;
    }
    // The count is compared with what is left before anything is copied, so an absurd length fails
    // without a large allocation.
    bool bytes(std::uint64_t count, std::string& out) {
        if (count > rest_.size()) return false;
        out.assign(rest_.substr(0, count));
        rest_.remove_prefix(count);
        return true;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

Result<Values> decodeEntries(std::string_view body) {
    const Error malformed{"is malformed although its checksum matches"};
    Reader in(body);
    std::uint64_t count = 0;
    if (!in.literal(kEntries) || !in.number('\n', count)) return malformed;
    Values values;
    // The count only bounds the loop and reserves nothing; one that is too high fails at the first
    // missing record, and one that is too low leaves bytes for the atEnd check.
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t keyLength = 0, valueLength = 0;
        std::string key, value;
        if (!in.number(' ', keyLength) || !in.number('\n', valueLength) ||
            !in.bytes(keyLength, key) || !in.bytes(valueLength, value) || !in.literal("\n")) {
            return malformed;
        }
        // Only duplicates are refused; keys out of order are accepted, since the map sorts them.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            return Error{"holds a key twice"};
        }
    }
    if (!in.atEnd()) return malformed;
    return values;
}

}  // namespace

Result<Values> NamedStore::decode(std::string_view file) {
    if (file.empty()) return Error{"is empty"};
    if (!file.starts_with(kMagic)) return Error{"is not a store file"};
    std::size_t headerEnd = file.find('\n');
    if (headerEnd == std::string_view::npos) return Error{"is cut short"};
    if (file.substr(kMagic.size(), headerEnd - kMagic.size()) != kVersion) {
        return Error{"has an unknown format version"};
    }
    // The checksum line is the last line; the writer puts nothing after it.
    std::size_t lastLine = file.size() >= 2 ? file.rfind('\n', file.size() - 2) : 0;
    // The search skipped the file's final byte, so it found the line feed before the last line,
    // and the line starts one past it. With no such line feed it becomes 0, which the next test
    // refuses because it is not beyond the header.
    lastLine = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    std::string_view tail = file.substr(lastLine);
    if (lastLine <= headerEnd || file.back() != '\n' || !tail.starts_with(kChecksum) ||
        tail.size() != kChecksum.size() + kChecksumDigits + 1) {
        return Error{"is cut short"};
    }
    std::string_view stored = tail.substr(kChecksum.size(), kChecksumDigits);
    std::string_view covered = file.substr(0, lastLine);
    // Checked before any entry is parsed, so a damaged length or count is reported as a checksum
    // mismatch.
    if (stored != hex8(crc32(covered))) return Error{"does not match its checksum"};
    return decodeEntries(covered.substr(headerEnd + 1));
}

namespace {

/// The name as it can stand in one line of the console: control bytes become "?".
std::string printable(std::string_view name) {
    // The cast keeps UTF-8 bytes: where char is signed they are negative and would otherwise count
    // as control bytes.
    std::string out(name);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

/// The values of a store file; no value when there is none; what is wrong with it as a phrase
/// that begins with its path.
Result<std::optional<Values>> load(const std::filesystem::path& file) {
    Result<std::optional<std::string>> read =
        store_files::readFile(file, store_files::LARGEST_FILE, kMagic);
    if (!read) return read.error();
    // A missing file is a success holding no value, which open must tell apart from an error: only
    // an error sets a file aside.
    if (!read.value()) return std::optional<Values>{};
    Result<Values> decoded = NamedStore::decode(*read.value());
    if (!decoded) return Error{file.string() + " " + decoded.error().message};
    return std::optional<Values>{std::move(decoded.value())};
}

/// Sets a damaged file aside; answers the phrase that says where it went, or why it could not.
std::string setAside(const std::filesystem::path& file) {
    Result<std::filesystem::path> moved = store_files::setAside(file);
    return moved ? "moved to " + moved.value().string() : "and " + moved.error().message;
}

}  // namespace

NamedStore NamedStore::open(const std::filesystem::path& dir, std::string_view name) {
    NamedStore store(std::string(name), dir / store_files::fileNameFor(name));
    bool fellBack = false;
    {
        // Another instance of the game may be writing this store right now.
        DirectoryLock lock(dir);
        // Skipped without the lock, when a temporary may still belong to another instance's write.
        if (lock.held()) store_files::removeStaleTemporaries(store.file_);
        Result<std::optional<Values>> current = load(store.file_);
        if (current) {
            // A store never written starts empty.
            if (current.value()) store.values_ = std::move(*current.value());
            return store;
        }
        // Building this line also moves the damaged file, so the call to setAside must stay even
        // if the wording changes. It has to come before the flush below, which would otherwise
        // meet the damaged file in the current one's place.
        std::string line = "store " + printable(store.name_) + ": " + current.error().message +
                           "; " + setAside(store.file_);
        const std::filesystem::path previousFile = store_files::previousPathFor(store.file_);
        Result<std::optional<Values>> previous = load(previousFile);
        if (previous && previous.value()) {
            store.values_ = std::move(*previous.value());
            fellBack = true;
            line += "; using the previous generation " + previousFile.string();
        } else {
            // A previous generation that simply doesn't exist adds nothing to the line; only a
            // damaged one is named and set aside.
            if (!previous) {
                line += "; so is the previous generation: " + previous.error().message + "; " +
                        setAside(previousFile);
            }
            line += "; starting empty";
        }
        report(line);
    }
    // The previous generation becomes the current one at once, so that the next start finds it
    // even if this run writes nothing.
    if (fellBack) store.flush();
    return store;
}

std::optional<std::string> NamedStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool NamedStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

// Marks the store unsaved even when the value is the same as before.
void NamedStore::set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    unsaved_ = true;
}

// Removing an absent key leaves the unsaved mark alone, so it causes no write by itself.
void NamedStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    unsaved_ = true;
}

// Writes even when nothing has changed, which open relies on after a fallback. The unsaved mark is
// dropped only after a successful write.
Result<bool> NamedStore::flush() {
    Result<bool> written = store_files::replaceFile(file_, encode(values_), hook_);
    if (!written) {
        report("store " + printable(name_) + ": " + written.error().message);
        return written;
    }
    unsaved_ = false;
    return true;
}

Result<bool> NamedStore::clear() {
    // Marked before the write, so that a failed one leaves the emptied store unsaved.
    if (!values_.empty()) unsaved_ = true;
    values_.clear();
    // An already empty store is written too. The previous generation goes only if this succeeds;
    // after a failure the old file is still current and keeps its fallback.
    Result<bool> written = flush();
    // What was cleared must not come back as the previous generation of a damaged store.
    if (written) store_files::removePrevious(file_);
    return written;
}

}  // namespace engine
