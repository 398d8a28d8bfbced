/*
 * Damages the saved game or the packaged files in one way at a time and checks that the real
 * program, run as a child process, still starts or refuses with the expected exit status. Each row
 * of a table gets its own directories, a first run that saves, the damage, and a second run whose
 * output is searched for the expected words. The save has to come first, since most store rows
 * alter the file it leaves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The unnamed stream closes at the end of the statement, so the bytes are written out before the
// game is started.
void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Changes one bit of the middle byte and keeps the length, so only a check of the contents can
// notice: of 5 bytes, index 2 changes. The string must not be empty.
std::string flipped(std::string bytes) {
    bytes[bytes.size() / 2] ^= 0x04;
    return bytes;
}

/// The place a damage is done: a data directory holding a saved game, and a copy of the
/// packaged files.
struct Place {
    fs::path data;
    fs::path resources;
    fs::path store() const { return data / "corvane2.store"; }
    fs::path content(const char* name) const {
        return resources / "content" / (std::string(name) + ".xml");
    }
    fs::path library(const char* name) const {
        return resources / "assets" / "library" / (std::string(name) + ".xml");
    }
};

struct Damage {
    const char* what;
    // A plain function pointer, so a row's lambda cannot capture anything and has to find its
    // files through the Place.
    void (*apply)(const Place& place);
    /// What the console says about it.
    const char* reported;
    /// Without the screens of the asset library nothing can be played, but the game still runs.
    bool playable = true;
    /// Missing data is no damage to play around: the start is refused, with the reason (exit 2).
    int status = 0;
};

// Every tag is closed, so the text is well-formed XML and only its depth, 10001 clips inside each
// other, is out of the ordinary.
std::string deeplyNested() {
    std::string text = "<library><clip class=\"Deep\" frames=\"1\">";
    for (int i = 0; i < 10000; ++i) text += "<clip name=\"c\" frames=\"1\">";
    for (int i = 0; i < 10000; ++i) text += "</clip>";
    return text + "</clip></library>";
}

// The reported text needs to be only a part of the output. An empty one is found in any output, so
// those rows check the exit status alone.
const Damage kDamage[] = {
    {"empty store", [](const Place& p) { writeAll(p.store(), ""); }, "corvane2"},
    {"truncated store",
     [](const Place& p) { writeAll(p.store(), readAll(p.store()).substr(0, 40)); }, "corvane2"},
    {"store with a flipped bit",
     [](const Place& p) { writeAll(p.store(), flipped(readAll(p.store()))); }, "corvane2"},
    {"garbage store", [](const Place& p) { writeAll(p.store(), "\x89PNG\r\n garbage"); },
     "corvane2"},
    {"both generations flipped",
     [](const Place& p) {
         writeAll(p.store(), flipped(readAll(p.store())));
         // The previous generation is damaged too, so no sound copy is left to fall back on.
         writeAll(p.data / "corvane2.store.prev", flipped(readAll(p.data / "corvane2.store.prev")));
     },
     "starting empty"},
    {"huge store",
     [](const Place& p) {
         writeAll(p.store(), "NAMEDSTORE 1\n");
         // Grows the file to 3221225472 bytes without writing them. The wide type matters: 3 << 30
         // does not fit a 32-bit int.
         fs::resize_file(p.store(), std::uintmax_t{3} << 30);
     },
     "larger than"},
    {"directory in the store's place",
     [](const Place& p) {
         fs::remove(p.store());
         fs::create_directory(p.store());
     },
     "corvane2"},
    {"FIFO in the store's place",
     [](const Place& p) {
         // The name must be free before mkfifo can use it. A plain open of a FIFO for reading
         // waits for a writer, so a game that did so would hang here.
         fs::remove(p.store());
         ::mkfifo(p.store().c_str(), 0600);
     },
     "not a regular file"},
    {"store without permissions",
     // Root reads it all the same; anyone else finds it unreadable.
     [](const Place& p) { fs::permissions(p.store(), fs::perms::none); }, ""},
    {"temporary files of killed writes",
     [](const Place& p) { writeAll(p.data / "corvane2.store.tmp-1-1", "half a wri"); }, ""},
    {"text document cut short",
     [](const Place& p) {
         writeAll(p.content("labels"), readAll(p.content("labels")).substr(0, 100));
     },
     "labels.xml"},
    {"text document with an unclosed comment",
     [](const Place& p) { writeAll(p.content("items"), readAll(p.content("items")) + "<!-- "); },
     "items.xml"},
    {"text document of plain text", [](const Place& p) { writeAll(p.content("books"), "words"); },
     "books.xml"},
    {"text document missing", [](const Place& p) { fs::remove(p.content("subtitle")); },
     "subtitle.xml", false, 2},
    {"directory in a text document's place",
     [](const Place& p) {
         fs::remove(p.content("medicine"));
         fs::create_directory(p.content("medicine"));
     },
     "medicine.xml"},
    {"asset file of garbage", [](const Place& p) { writeAll(p.library("house"), "\x01\x02<<"); },
     "house.xml"},
    {"asset file nested ten thousand deep",
     [](const Place& p) { writeAll(p.library("house"), deeplyNested()); }, "nest deeper"},
    {"asset file with a wrong root",
     [](const Place& p) { writeAll(p.library("screens"), "<libary/>"); }, "screens.xml", false},
    {"asset library missing", [](const Place& p) { fs::remove_all(p.resources / "assets"); },
     "library", false, 2},
};

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir_ / "save.txt") << "wait\ntap enBtn\nwait\nset isGameStated true\n"
                                         << "goto House01\nwait\ngoto House02\nwait\n";
        std::ofstream(dir_ / "start.txt") << "wait\ntap enBtn\nwait\nexpect scene StartScene\n";
        // For rows that are not playable: it taps nothing and expects no scene.
        std::ofstream(dir_ / "run.txt") << "advance 3000\nprint\n";
    }
    /// Runs the game; answers its exit status and leaves its output in `output_`.
    int play(const Place& place, const char* script) {
        const fs::path output = dir_ / "output.txt";
        // The child either becomes the game or leaves with 127, so it never runs on into the test
        // code.
        pid_t pid = ::fork();
        if (pid == 0) {
            // Has to come before the dup2, which then sends stderr to the same file. Mode "w"
            // drops the output of the run before.
            std::freopen(output.c_str(), "w", stdout);
            ::dup2(::fileno(stdout), 2);
            ::setenv("CORVANE_RESOURCES", place.resources.c_str(), 1);
            ::execl(CORVANE_BINARY, CORVANE_BINARY, "--headless", "--seed", "1", "--data-dir",
                    place.data.c_str(), "--script", (dir_ / script).c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        output_ = readAll(output);
        // A death by signal becomes 128 plus its number, such as 139 for signal 11, and so cannot
        // pass for the expected 0 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    testing_support::TempDir temp_{"damaged-files"};
    // Refers into temp_, which therefore has to be declared first.
    const fs::path& dir_ = temp_.path();
    std::string output_;
};

TEST_F(DamagedFiles, TheGameStartsWhateverIsDamagedAndRefusesOnlyMissingData) {
    const fs::path source(CORVANE_SOURCE_DIR);
    int row = 0;
    for (const Damage& damage : kDamage) {
        SCOPED_TRACE(damage.what);
        Place place{dir_ / ("data-" + std::to_string(row)), dir_ / ("res-" + std::to_string(row))};
        ++row;
        fs::create_directories(place.resources);
        fs::copy(source / "assets", place.resources / "assets", fs::copy_options::recursive);
        fs::copy(source / "content", place.resources / "content", fs::copy_options::recursive);
        fs::copy(source / "world", place.resources / "world", fs::copy_options::recursive);
        // Stops the test if the undamaged game fails, since the damage would then prove nothing.
        ASSERT_EQ(play(place, "save.txt"), 0) << output_;
        ASSERT_TRUE(fs::exists(place.store()));

        damage.apply(place);
        EXPECT_EQ(play(place, damage.playable ? "start.txt" : "run.txt"), damage.status) << output_;
        EXPECT_NE(output_.find(damage.reported), std::string::npos) << output_;
        // And it saves again afterwards.
        if (damage.playable) {
            EXPECT_EQ(play(place, "save.txt"), 0) << output_;
        }
    }
}

}  // namespace
