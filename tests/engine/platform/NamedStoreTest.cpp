/*
 * Tests NamedStore, a key-value store kept in one file per name, by what it leaves in memory, on
 * disk and on stderr. The usual path is to write a store, then damage its file, stop the write at
 * a chosen step or let two processes write at once, and open the store again to see which contents
 * survive. On disk a store "x" can appear as "x.store", as the previous generation "x.store.prev",
 * as damaged files set aside under "corrupt-" numbers, and as temporary files during a write.
 * Silence on stderr is part of many checks, because opening a damaged store reports exactly one
 * line.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/NamedStore.h"
#include "engine/platform/StoreFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Values = NamedStore::Values;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Splits at line feeds, with or without one at the end: "a\nb" and "a\nb\n" both give two lines,
// and empty text gives none. The tests use the size as the number of messages reported.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Permission bits do not stop root, so tests that rely on them are skipped when this is true.
bool runningAsRoot() { return ::geteuid() == 0; }

/// Each test gets a fresh base directory holding only the store directory "stores", so a file
/// that lands beside "stores" has escaped it.
class NamedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "named-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        dir_ = base_ / "stores";
        fs::create_directory(dir_);
    }
    void TearDown() override {
        // Tests may leave files or directories without permissions; give them back first.
        std::error_code ec;
        // The body gives a directory its permissions back before increment descends into it, so
        // even a locked directory is entered. The error_code overloads keep a failing entry from
        // throwing out of TearDown.
        for (auto it = fs::recursive_directory_iterator(base_, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(base_, ec);
    }

    /// The names in the store directory, sorted.
    std::set<std::string> filesInDir() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    /// Whether a write left a temporary file behind.
    bool temporariesLeft() const {
        for (const std::string& name : filesInDir()) {
            // The prefix comes from the store's own helper and is tied to the path, so this
            // answers for "corvane2" alone, not for other stores in the directory.
            if (name.starts_with(store_files::temporaryPrefixFor(dir_ / "corvane2.store")))
                return true;
        }
        return false;
    }

    /// Saves "section 1" and then "section 2", so that the first is the previous generation.
    void writeTwoGenerations() {
        flushed("corvane2", {{"savedata", "&section=1"}});
        flushed("corvane2", {{"savedata", "&section=2"}});
    }

    /// Writes `values` as the store `name` and answers the file's bytes.
    std::string flushed(std::string_view name, const Values& values) {
        // This opens whatever is already stored under the name, so `values` are merged into it and
        // older keys stay. Tests that need exactly `values` must start without the file.
        NamedStore store = NamedStore::open(dir_, name);
        for (const auto& [k, v] : values) store.set(k, v);
        // EXPECT is needed here, since a fatal ASSERT returns without a value and does not compile
        // in a function that answers a string.
        EXPECT_TRUE(store.flush().ok());
        return readBytes(store.filePath());
    }

    fs::path base_;
    fs::path dir_;
};

// A value of every byte, long enough to span many read buffers.
std::string everyByte(std::size_t length) {
    std::string s(length, '\0');
    // Since 7 is odd, each run of 256 positions goes through every byte value once. Adding i / 256
    // shifts each block against the one before: position 0 holds 0, while position 256 holds (1792
    // + 1) & 0xFF = 1. A neighbouring block read twice or skipped therefore shows up.
    for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

TEST_F(NamedStoreTest, AwkwardKeysAndValuesComeBackExactly) {
    struct Case {
        const char* what;
        std::string key;
        std::string value;
    };
    // All cases go into one store, so their keys must differ. Strings with NUL bytes carry an
    // explicit length, because the constructor from a plain literal would stop at the first one.
    const std::vector<Case> cases = {
        {"empty value", "empty", ""},
        {"empty key", "", "value of the empty key"},
        {"equals signs", "a=b", "=c=d="},
        {"ampersands", "&items", "&isBrakeOn=true&items=watch,liquid"},
        {"line feeds", "line\nfeed", "\n\nfirst\r\nsecond\n"},
        {"NUL bytes", std::string("nul\0key", 7), std::string("\0\0", 2)},
        {"non-ASCII", "名字", "Ärzte — 医生 🐕"},
        {"very long", "long", everyByte(1 << 20)},
        {"looks like a record", "3 4\n", "1 1\nab\n"},
        {"looks like the checksum line", "tail", "\nCRC32 00000000\n"},
        {"looks like a header", "NAMEDSTORE 1\nENTRIES 9\n", "NAMEDSTORE 1\n"},
    };
    NamedStore store = NamedStore::open(dir_, "corvane2");
    for (const Case& c : cases) store.set(c.key, c.value);
    ASSERT_TRUE(store.flush().ok());

    // A store that could not be read back would be reported here. The empty capture tells a clean
    // read from one that set the file aside and started empty.
    testing::internal::CaptureStderr();
    NamedStore again = NamedStore::open(dir_, "corvane2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(again.has(c.key));
        EXPECT_EQ(again.get(c.key), c.value);
    }
    EXPECT_EQ(again.values(), store.values());
    // A first write has no earlier file to keep, so there is no ".prev" beside the store.
    EXPECT_EQ(filesInDir(), std::set<std::string>{"corvane2.store"});
}

TEST_F(NamedStoreTest, ReopeningShowsWhatWasLastWrittenOut) {
    const fs::path deeper = dir_ / "not" / "yet";
    NamedStore store = NamedStore::open(deeper, "INSTALL");
    // Opening a path that does not exist is no error: it gives an empty store with nothing to
    // save.
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.unsaved());

    store.set("INSTALL", "INSTALL");
    store.set("other", "1");
    EXPECT_TRUE(store.unsaved());
    ASSERT_TRUE(store.flush().ok());  // creates the missing directories
    EXPECT_FALSE(store.unsaved());

    // From here on the changes live in memory alone. The second store opened below must still see
    // the state of the last flush, until this one is flushed again.
    store.set("other", "2");
    store.remove("INSTALL");
    store.set("late", "x");
    EXPECT_FALSE(store.has("INSTALL"));
    EXPECT_EQ(store.get("other"), "2");

    NamedStore reopened = NamedStore::open(deeper, "INSTALL");
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas inside them.
    EXPECT_EQ(reopened.values(), (Values{{"INSTALL", "INSTALL"}, {"other", "1"}}));
    EXPECT_FALSE(reopened.unsaved());
    EXPECT_EQ(reopened.get("late"), std::nullopt);

    ASSERT_TRUE(store.flush().ok());
    EXPECT_EQ(NamedStore::open(deeper, "INSTALL").values(),
              (Values{{"late", "x"}, {"other", "2"}}));
}

TEST_F(NamedStoreTest, StoresOfDifferentNamesAreIndependent) {
    flushed("corvane2", {{"savedata", "&section=3&items="}});
    flushed("EXTRA", {{"isExtra", "true"}});
    NamedStore save = NamedStore::open(dir_, "corvane2");
    // Both stores share the directory, so a clear that went by directory rather than by file would
    // empty "EXTRA" too.
    ASSERT_TRUE(save.clear().ok());
    EXPECT_EQ(NamedStore::open(dir_, "EXTRA").values(), (Values{{"isExtra", "true"}}));
    EXPECT_TRUE(NamedStore::open(dir_, "corvane2").empty());
}

TEST_F(NamedStoreTest, ClearEmptiesTheStoreAndWritesThatOut) {
    flushed("corvane2", {{"savedata", "&section=1"}, {"other", "x"}});
    NamedStore store = NamedStore::open(dir_, "corvane2");
    ASSERT_EQ(store.get("savedata"), "&section=1");

    // Unlike set and remove, clear writes at once, which is why unsaved() is false afterwards
    // without a flush.
    ASSERT_TRUE(store.clear().ok());
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.has("savedata"));
    EXPECT_FALSE(store.unsaved());

    // Cleared means a valid empty store on disk, not a missing or damaged file.
    testing::internal::CaptureStderr();
    NamedStore reopened = NamedStore::open(dir_, "corvane2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(reopened.empty());
    EXPECT_EQ(filesInDir(), std::set<std::string>{"corvane2.store"});
}

/// `body` followed by its checksum line, computed here independently of the store's own code.
std::string sealed(const std::string& body) {
    // Bitwise CRC-32 with the reflected polynomial 0xEDB88320: start from all ones, shift out
    // eight bits per byte and invert at the end. The text "123456789" gives cbf43926. A
    // table-driven version would be quicker, but this one shares no code with the store, so one
    // mistake cannot hide in both.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : body) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    // Eight hex digits and the terminating NUL. The digits are lower case and padded with zeros,
    // so the checksum line has a fixed length.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc ^ 0xFFFFFFFFu));
    return body + "CRC32 " + hex + "\n";
}

TEST_F(NamedStoreTest, FileWrittenByHandInTheDocumentedFormatReads) {
    // Each record is "<key length> <value length>", a line feed, the key and value run together,
    // and another line feed. "7 4" thus splits "isExtratrue" into "isExtra" and "true". In the
    // second record the lengths 2 and 4 take "k\n" and "a=\n&", so line feeds inside the data do
    // not end it.
    writeBytes(dir_ / "EXTRA.store",
               sealed("NAMEDSTORE 1\nENTRIES 2\n7 4\nisExtratrue\n2 4\nk\na=\n&\n"));
    testing::internal::CaptureStderr();
    NamedStore store = NamedStore::open(dir_, "EXTRA");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.values(), (Values{{"isExtra", "true"}, {"k\n", "a=\n&"}}));
}

struct DamageCase {
    const char* what;
    /// Answers the damaged bytes of a valid store file.
    std::string (*damage)(const std::string& valid);
};

// The cases marked "checksum fits" are sealed again after the damage, so the checksum cannot catch
// them and the reader has to check version, lengths, entry count and duplicate keys itself. The
// others leave the checksum wrong, missing or not at the end.
constexpr DamageCase kDamage[] = {
    {"garbage", [](const std::string&) { return std::string("this is no store\n\x01\xFF"); }},
    {"cut in half", [](const std::string& v) { return v.substr(0, v.size() / 2); }},
    {"last line feed cut", [](const std::string& v) { return v.substr(0, v.size() - 1); }},
    {"emptied", [](const std::string&) { return std::string(); }},
    {"one value byte changed",
     [](const std::string& v) {
         std::string d = v;
         // The length stays the same, so the records still parse and the checksum alone reveals
         // the change. This relies on the test's values containing "watch", or find would answer
         // npos.
         d[d.find("watch")] = 'W';
         return d;
     }},
    {"checksum line lost", [](const std::string& v) { return v.substr(0, v.rfind("CRC32 ")); }},
    {"bytes after the checksum", [](const std::string& v) { return v + "more\n"; }},
    {"unknown version, checksum fits",
     [](const std::string&) { return sealed("NAMEDSTORE 2\nENTRIES 0\n"); }},
    {"record longer than the file, checksum fits",
     [](const std::string&) { return sealed("NAMEDSTORE 1\nENTRIES 1\n3 100\nkeyvalue\n"); }},
    {"more entries than records, checksum fits",
     [](const std::string&) { return sealed("NAMEDSTORE 1\nENTRIES 2\n1 1\nab\n"); }},
    {"a record beyond the count, checksum fits",
     [](const std::string&) { return sealed("NAMEDSTORE 1\nENTRIES 1\n1 1\nab\n1 1\ncd\n"); }},
    {"a key twice, checksum fits",
     [](const std::string&) { return sealed("NAMEDSTORE 1\nENTRIES 2\n1 1\nab\n1 1\nac\n"); }},
};

TEST_F(NamedStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const Values values = {{"savedata", "&items=watch,liquid"}, {"n", "1"}};
    const fs::path file = dir_ / "corvane2.store";
    const fs::path aside = dir_ / "corvane2.store.corrupt-1";
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.what);
        // Both files of the last round are gone by now, so this is a first write without a
        // ".prev". Opening the damaged file has no older generation to fall back to and must start
        // empty.
        const std::string damaged = c.damage(flushed("corvane2", values));
        writeBytes(file, damaged);

        testing::internal::CaptureStderr();
        NamedStore store = NamedStore::open(dir_, "corvane2");
        const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());

        EXPECT_TRUE(store.empty());
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(fs::exists(aside));
        // The damaged bytes are kept exactly as they were, so whatever is left in them can still
        // be recovered by hand.
        EXPECT_EQ(readBytes(aside), damaged);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];

        // The store is usable again at once.
        store.set("after", "yes");
        ASSERT_TRUE(store.flush().ok());
        EXPECT_EQ(NamedStore::open(dir_, "corvane2").values(), (Values{{"after", "yes"}}));
        // If the set-aside file stayed, the next round's damage would go to "corrupt-2" and the
        // checks on `aside` would look at old bytes.
        fs::remove(aside);
        fs::remove(file);
    }
}

TEST_F(NamedStoreTest, LaterDamageDoesNotOverwriteEarlierSetAsideFiles) {
    const fs::path file = dir_ / "EXTRA.store";
    writeBytes(file, "first damage");
    // Opening alone moves the file aside, so the returned store can be dropped at once.
    NamedStore::open(dir_, "EXTRA");
    writeBytes(file, "second damage");
    NamedStore::open(dir_, "EXTRA");

    EXPECT_EQ(readBytes(dir_ / "EXTRA.store.corrupt-1"), "first damage");
    EXPECT_EQ(readBytes(dir_ / "EXTRA.store.corrupt-2"), "second damage");
    // No "EXTRA.store" is listed: opening sets the damaged file aside but does not write an empty
    // one in its place.
    EXPECT_EQ(filesInDir(),
              (std::set<std::string>{"EXTRA.store.corrupt-1", "EXTRA.store.corrupt-2"}));
}

TEST_F(NamedStoreTest, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    // A directory where the file should be cannot be read even by root.
    fs::create_directory(dir_ / "INSTALL.store");
    testing::internal::CaptureStderr();
    NamedStore store = NamedStore::open(dir_, "INSTALL");
    EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()).size(), 1u);
    EXPECT_TRUE(store.empty());
    // The directory is renamed as a whole, which frees the name so that the flush below can create
    // a regular file there.
    EXPECT_TRUE(fs::is_directory(dir_ / "INSTALL.store.corrupt-1"));
    store.set("INSTALL", "INSTALL");
    EXPECT_TRUE(store.flush().ok());
}

TEST_F(NamedStoreTest, FileWithoutReadPermissionIsSetAsideAndKept) {
    if (runningAsRoot()) GTEST_SKIP() << "root reads any file";
    const std::string valid = flushed("INSTALL", {{"INSTALL", "INSTALL"}});
    const fs::path file = dir_ / "INSTALL.store";
    // Renaming a file needs write permission on its directory, not on the file, so it can be set
    // aside even though it cannot be read.
    fs::permissions(file, fs::perms::none);

    testing::internal::CaptureStderr();
    NamedStore store = NamedStore::open(dir_, "INSTALL");
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(store.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];

    const fs::path aside = dir_ / "INSTALL.store.corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    // The rename carried the empty permissions along, so the owner needs read access before the
    // bytes can be compared.
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_EQ(readBytes(aside), valid);
}

constexpr WriteStep kAllSteps[] = {WriteStep::TempWritten, WriteStep::TempSynced,
                                   WriteStep::PreviousKept, WriteStep::Renamed,
                                   WriteStep::DirectorySynced};

// Marks the point where a stopped write changes its outcome: before the rename a reopened store
// shows the old values, from the rename on the new ones.
bool renamedBy(WriteStep step) {
    return step == WriteStep::Renamed || step == WriteStep::DirectorySynced;
}

TEST_F(NamedStoreTest, WriteStoppedAfterAnyStepLeavesTheOldOrTheNewContents) {
    const Values oldValues = {{"savedata", "&section=2&items=watch"}};
    const Values newValues = {{"savedata", "&section=3&items=watch,liquid"}, {"extra", "1"}};
    // Crash acts like a killed process and leaves things as they are at that step, while Fail acts
    // like an error that the write notices and cleans up after.
    for (StepVerdict verdict : {StepVerdict::Crash, StepVerdict::Fail}) {
        for (WriteStep stopAt : kAllSteps) {
            SCOPED_TRACE(std::string(verdict == StepVerdict::Crash ? "crash" : "fail") + " after " +
                         std::string(toString(stopAt)));
            const std::string oldBytes = flushed("corvane2", oldValues);
            const fs::path file = dir_ / "corvane2.store";

            NamedStore store = NamedStore::open(dir_, "corvane2");
            for (const auto& [k, v] : newValues) store.set(k, v);
            std::vector<WriteStep> seen;
            // The hook runs after each step and its verdict decides whether the write goes on. It
            // holds references to this round's locals, so it is replaced below before they go out
            // of scope.
            store.setWriteStepHook([&](WriteStep step) {
                seen.push_back(step);
                // Until the rename the store file is never touched.
                if (!renamedBy(step)) {
                    EXPECT_EQ(readBytes(file), oldBytes);
                }
                return step == stopAt ? verdict : StepVerdict::Continue;
            });

            testing::internal::CaptureStderr();
            Result<bool> written = store.flush();
            const std::string report = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(written.ok());
            EXPECT_EQ(linesOf(report).size(), 1u) << report;
            EXPECT_EQ(seen.back(), stopAt);
            // The values in memory are not lost.
            EXPECT_EQ(store.values(), newValues);
            // This holds even when the write stopped after the rename and the new contents are
            // already on disk. The store counts as saved only after a flush that succeeded, so a
            // retry writes once more.
            EXPECT_TRUE(store.unsaved());

            // A crash after TempSynced leaves the temporary file. A crash after Renamed leaves
            // none, because the temporary file has become the store file, and a failure removes it
            // in either case.
            EXPECT_EQ(temporariesLeft(), verdict == StepVerdict::Crash && !renamedBy(stopAt));

            // What a later run finds: a readable store, old or new, never set aside, and no
            // temporary file that a killed write left.
            testing::internal::CaptureStderr();
            NamedStore reopened = NamedStore::open(dir_, "corvane2");
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(reopened.values(), renamedBy(stopAt) ? newValues : oldValues);
            // No write has run since the check above, so it is opening the store that clears away
            // the leftover.
            EXPECT_FALSE(temporariesLeft());

            // A temporary file left by a crash does not stand in the way of the next write.
            store.setWriteStepHook({});
            ASSERT_TRUE(store.flush().ok());
            EXPECT_EQ(NamedStore::open(dir_, "corvane2").values(), newValues);
            EXPECT_EQ(filesInDir(),
                      (std::set<std::string>{"corvane2.store", "corvane2.store.prev"}));
            // The next round must start from nothing. flushed() merges into an existing store, so
            // the key "extra" from newValues would otherwise survive into the bytes that are meant
            // to hold oldValues.
            fs::remove(file);
            fs::remove(store_files::previousPathFor(file));
        }
    }
}

TEST_F(NamedStoreTest, FirstWriteStoppedBeforeTheRenameLeavesNoStore) {
    // With no earlier store there is no previous generation to keep, so the two steps on the
    // temporary file are the ones tried here.
    for (WriteStep stopAt : {WriteStep::TempWritten, WriteStep::TempSynced}) {
        SCOPED_TRACE(toString(stopAt));
        NamedStore store = NamedStore::open(dir_, "INSTALL");
        store.set("INSTALL", "INSTALL");
        store.setWriteStepHook([&](WriteStep step) {
            return step == stopAt ? StepVerdict::Crash : StepVerdict::Continue;
        });
        // The failed flush reports itself on stderr. That line is caught and dropped here, so that
        // the next capture holds only what opening prints.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.flush().ok());
        testing::internal::GetCapturedStderr();

        testing::internal::CaptureStderr();
        EXPECT_TRUE(NamedStore::open(dir_, "INSTALL").empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(fs::exists(dir_ / "INSTALL.store"));
    }
}

TEST_F(NamedStoreTest, FailedWriteKeepsTheOldFileAndReportsOneLine) {
    const std::string oldBytes = flushed("corvane2", {{"savedata", "&section=1"}});
    const fs::path file = dir_ / "corvane2.store";
    // A file size limit makes the write fail as a full disk does, even for root. It would cut
    // a captured stderr short too, so the error is read from the result.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Copying the saved limits keeps the hard limit, and lowering the soft one alone allows it to
    // be raised again without privileges. Ten bytes do not even hold the 13-byte first line
    // "NAMEDSTORE 1\n", so the write cannot finish. With SIGXFSZ ignored it fails with EFBIG
    // instead of ending the process.
    rlimit tiny = saved;
    tiny.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);

    NamedStore store = NamedStore::open(dir_, "corvane2");
    store.set("savedata", "&section=2");
    Result<bool> written = store.flush();
    ASSERT_FALSE(written.ok());
    const std::string& message = written.error().message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_NE(message.find("the previous file is kept"), std::string::npos) << message;
    EXPECT_EQ(readBytes(file), oldBytes);
    EXPECT_EQ(store.get("savedata"), "&section=2");
    EXPECT_TRUE(store.unsaved());

    // Clearing fails the same way and leaves the old file.
    EXPECT_FALSE(store.clear().ok());
    EXPECT_EQ(readBytes(file), oldBytes);
    // Two failed writes, the flush and the clear, have each removed their temporary file.
    EXPECT_FALSE(temporariesLeft());

    // Once the obstacle is gone the retry writes what is in memory.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_TRUE(store.flush().ok());
    // The failed clear had already emptied the store in memory, so the retry writes an empty store
    // and not "&section=2".
    EXPECT_TRUE(NamedStore::open(dir_, "corvane2").empty());
}

TEST_F(NamedStoreTest, WriteIntoReadOnlyDirectoryFailsAndKeepsTheOldFile) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into any directory";
    const std::string oldBytes = flushed("corvane2", {{"savedata", "&section=1"}});
    // Without write permission on the directory no file can be created or renamed in it, while
    // reading and searching stay allowed, so the store still opens normally.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    NamedStore store = NamedStore::open(dir_, "corvane2");
    store.set("savedata", "&section=2");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush().ok());
    EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()).size(), 1u);
    EXPECT_EQ(readBytes(dir_ / "corvane2.store"), oldBytes);
    EXPECT_EQ(store.get("savedata"), "&section=2");
    EXPECT_EQ(filesInDir(), std::set<std::string>{"corvane2.store"});
}

TEST_F(NamedStoreTest, StoreNamesCannotLeaveTheDirectoryOrMeetOtherFiles) {
    // Several names are chosen to collide under a careless mapping: "nul" and "nul\0name" if the
    // NUL ended the name, "x.store" and "x%2Estore" if "." were escaped but "%" were not, and the
    // two names of 1000 bytes, which differ in their last byte, if long names were simply cut.
    const std::vector<std::string> names = {
        "corvane2",
        "..",
        ".",
        "",
        "../escape",
        "../../escape",
        "a/b",
        "/absolute/path",
        std::string("nul\0name", 8),
        std::string("nul", 3),
        "x",
        "x.store.corrupt-1",
        "x.store.tmp",
        "x%2Estore",
        "x.store",
        "line\nfeed",
        "名字",
        std::string(1000, 'a'),
        std::string(999, 'a') + "b",
        std::string(300, '/'),
    };
    std::set<fs::path> files;
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size() > 40 ? name.substr(0, 40) + "..." : name);
        NamedStore store = NamedStore::open(dir_, name);
        const fs::path file = store.filePath();
        EXPECT_EQ(file.parent_path(), dir_);
        const std::string fileName = file.filename().string();
        // Linux file systems commonly allow 255 bytes in a file name. Suffixes are appended to
        // this name later, and ".prev.corrupt-1" alone takes 15 bytes, so 230 + 15 = 245 still
        // fits.
        EXPECT_LE(fileName.size(), 230u);
        // The only "." is that of the suffix, so no store lands on a temporary or set-aside
        // file, nor on "." or "..".
        EXPECT_TRUE(fileName.ends_with(".store")) << fileName;
        // ".store" has 6 characters, so the first "." must sit at size - 6. In "corvane2.store",
        // with 14 characters, that is position 8.
        EXPECT_EQ(fileName.find('.'), fileName.size() - 6) << fileName;
        EXPECT_EQ(fileName.find('\0'), std::string::npos);
        EXPECT_TRUE(files.insert(file).second) << "shared file " << fileName;

        // Each store holds its own name. The loop below reads them after all have been written, so
        // a store overwritten by a later one would answer the wrong name.
        store.set("name", name);
        ASSERT_TRUE(store.flush().ok());
    }
    for (const std::string& name : names) {
        EXPECT_EQ(NamedStore::open(dir_, name).get("name"), name);
    }
    std::set<std::string> inBase;
    for (const auto& entry : fs::directory_iterator(base_)) {
        inBase.insert(entry.path().filename().string());
    }
    EXPECT_EQ(inBase, std::set<std::string>{"stores"});
    // One file per name: each store was written once, so none has a ".prev" either.
    EXPECT_EQ(filesInDir().size(), names.size());
}

TEST_F(NamedStoreTest, TwoProcessesWritingOneStoreNeverLeaveAPartOfEither) {
    // Two instances of the game on one data directory save at the same time; a third keeps
    // reading. Every read sees one writer's whole store, and nothing is ever set aside.
    const std::string a(20000, 'a');
    const std::string b(30000, 'b');
    constexpr int kWrites = 300;
    std::vector<pid_t> writers;
    for (const std::string* value : {&a, &b}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            NamedStore store = NamedStore::open(dir_, "corvane2");
            for (int i = 0; i < kWrites; ++i) {
                // The changing last digit makes each write differ from the one before it. A whole
                // value is 20001 bytes long from one writer and 30001 from the other.
                store.set("savedata", *value + std::to_string(i % 10));
                if (!store.flush().ok()) ::_exit(3);
            }
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    int reads = 0;
    int bad = 0;
    std::string firstBad;
    auto running = [&] {
        for (pid_t pid : writers) {
            if (::waitpid(pid, nullptr, WNOHANG) == 0) return true;
        }
        return false;
    };
    testing::internal::CaptureStderr();
    // The body runs before the condition is checked, so at least one read takes place however
    // quickly the writers finish.
    do {
        NamedStore store = NamedStore::open(dir_, "corvane2");
        ++reads;
        std::optional<std::string> saved = store.get("savedata");
        // In a do-while loop, continue jumps to the condition, so the writers are still checked
        // and the loop cannot spin on after they end.
        if (!saved) continue;  // before the first write
        // Length and leading bytes are checked together: a file with parts of both writers, or one
        // cut short, fails at least one of them. The last digit is left open, since the reader
        // cannot know which write it met.
        const bool whole = (saved->size() == a.size() + 1 && saved->starts_with(a)) ||
                           (saved->size() == b.size() + 1 && saved->starts_with(b));
        // The counter goes up for each bad read, but the sample is taken from the first alone and
        // cut to 40 bytes to keep the failure message short.
        if (!whole && bad++ == 0) firstBad = saved->substr(0, 40);
    } while (running());
    const std::string report = testing::internal::GetCapturedStderr();
    for (pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; first: " << firstBad;
    EXPECT_EQ(report, "");
    for (const std::string& name : filesInDir()) {
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    }
}

/// Flips one bit in the middle of a file, as a failing disk does.
void flipABit(const fs::path& file) {
    std::string bytes = readBytes(file);
    // The file must not be empty. The length is unchanged, and a byte such as 'a' (0x61) becomes
    // 'q' (0x71), so a size check would not notice the damage.
    bytes[bytes.size() / 2] ^= 0x10;
    writeBytes(file, bytes);
}

TEST_F(NamedStoreTest, DamagedStoreFallsBackToThePreviousGeneration) {
    writeTwoGenerations();
    flipABit(dir_ / "corvane2.store");

    testing::internal::CaptureStderr();
    NamedStore store = NamedStore::open(dir_, "corvane2");
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    // The older value comes from "corvane2.store.prev", which the second flush left behind. One
    // generation is lost, not the whole store.
    EXPECT_EQ(store.get("savedata"), "&section=1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("previous"), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::exists(dir_ / "corvane2.store.corrupt-1"));

    // The fallback is the store from now on, even before the game writes again.
    testing::internal::CaptureStderr();
    // Silence on this second opening shows that the first one settled the matter on disk, and the
    // damaged file is not met again.
    EXPECT_EQ(NamedStore::open(dir_, "corvane2").get("savedata"), "&section=1");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(NamedStoreTest, BothGenerationsDamagedStartEmptyWithBothSetAside) {
    writeTwoGenerations();
    flipABit(dir_ / "corvane2.store");
    flipABit(dir_ / "corvane2.store.prev");

    testing::internal::CaptureStderr();
    NamedStore store = NamedStore::open(dir_, "corvane2");
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(store.empty());
    // Two files are set aside, yet there is one message, so a caller sees one report per opening.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("starting empty"), std::string::npos) << lines[0];
    // The number is appended to the full file name, so the damaged previous generation keeps its
    // ".prev" and cannot be confused with the damaged current one.
    EXPECT_EQ(filesInDir(),
              (std::set<std::string>{"corvane2.store.corrupt-1", "corvane2.store.prev.corrupt-1"}));
}

TEST_F(NamedStoreTest, ClearedStoreDoesNotComeBackFromThePreviousGeneration) {
    flushed("corvane2", {{"savedata", "&section=1"}});
    NamedStore store = NamedStore::open(dir_, "corvane2");
    ASSERT_TRUE(store.clear().ok());
    // Clearing must leave no older generation with data. If "&section=1" were still in a ".prev"
    // file, damage to the cleared store would bring the erased values back.
    writeBytes(dir_ / "corvane2.store", "damage");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(NamedStore::open(dir_, "corvane2").empty());
    testing::internal::GetCapturedStderr();
}

TEST_F(NamedStoreTest, OversizedStoreIsSetAsideWithoutBeingReadWhole) {
    // A sparse file: 2 GiB on paper, nothing on the disk. It begins like a store, so only its
    // size gives it away.
    const fs::path file = dir_ / "corvane2.store";
    writeBytes(file, "NAMEDSTORE 1\nENTRIES 1\n");
    // The shift is done in uintmax_t because 2 << 30 = 2147483648 does not fit a 32-bit int.
    fs::resize_file(file, std::uintmax_t{2} << 30);

    testing::internal::CaptureStderr();
    NamedStore store = NamedStore::open(dir_, "corvane2");
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(store.empty());
    ASSERT_EQ(lines.size(), 1u);
    // The checksum would fail for this file too, so the wording is what shows that the size was
    // the reason for the refusal.
    EXPECT_NE(lines[0].find("larger than"), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::exists(dir_ / "corvane2.store.corrupt-1"));
}

TEST_F(NamedStoreTest, SettingAsideAPathTooLongToNameSaysSo) {
    std::string longPath = dir_.string();
    while (longPath.size() < 5000) longPath += "/deeper";
    // The path is never created. Each round adds 7 bytes until there are at least 5000, more than
    // the 4096 that Linux accepts for a path, so the system answers ENAMETOOLONG and setAside must
    // pass that reason on.
    Result<fs::path> moved = store_files::setAside(fs::path(longPath) / "corvane2.store");
    ASSERT_FALSE(moved.ok());
    EXPECT_NE(moved.error().message.find(std::strerror(ENAMETOOLONG)), std::string::npos)
        << moved.error().message;
}

}  // namespace
