/*
 * Checks how automation scripts are read, from a path or from an open stream. Good input comes
 * back byte for byte, apart from a byte order mark at the very start. Bad input gives an error
 * naming the file and the reason. The cases include sources that could block or never end, so for
 * some of them returning at all is part of what is tested.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include "engine/automation/ScriptFile.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// An input that never ends, as /dev/zero or a stream of one endless line.
class EndlessInput : public std::streambuf {
public:
    explicit EndlessInput(char c) : c_(c) {}

protected:
    // Offers the same single character again each time the reader has used it up, and never
    // reports the end. to_int_type keeps a zero byte distinct from the end-of-file value.
    int_type underflow() override {
        setg(&c_, &c_, &c_ + 1);
        return traits_type::to_int_type(c_);
    }

private:
    // A member because the stream reads straight from its address.
    char c_;
};

class ScriptFiles : public ::testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned. Binary mode keeps line endings as given.
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    // Declared before the reference below, which is bound to its path.
    testing_support::TempDir temp_{"script-file"};
    const fs::path& dir_ = temp_.path();
};

TEST_F(ScriptFiles, WhatIsNotAScriptFileIsRefusedWithTheReason) {
    // Opening a pipe that has no writer would normally block, so a reader that opened it before
    // checking its kind could hang here.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // One character over the limit, the shortest line that must be refused.
    const std::string longLine(ScriptFile::LONGEST_LINE + 1, 'x');
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {dir_.string(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {(dir_ / "fifo").string(), "is not a regular file"},
        {(dir_ / "missing").string(), "cannot be read"},
        {write("long.txt", "wait\n" + longLine + "\nwait\n").string(), "line 2 is longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Result<std::string> read = ScriptFile::read(c.file);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().message.find(c.file), std::string::npos) << read.error().message;
        EXPECT_NE(read.error().message.find(c.reason), std::string::npos) << read.error().message;
    }
}

TEST_F(ScriptFiles, EndlessInputStopsAtTheLineCap) {
    // A zero byte must count towards the line's length like any other character.
    for (char c : {'\0', 'y'}) {
        EndlessInput endless(c);
        std::istream in(&endless);
        Result<std::string> read = ScriptFile::fromStream(in, "standard input");
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().message.find("line 1 is longer than"), std::string::npos)
            << read.error().message;
    }
}

TEST_F(ScriptFiles, ScriptsReadAsWrittenWithoutALeadingByteOrderMark) {
    // Holds a carriage return, a byte order mark in mid-text and a last line without a line break,
    // none of which may be altered.
    const std::string text = "wait\r\nexpect subtitle \xEF\xBB\xBF kept inside\n# note";
    // Both rounds expect the same text, and the second write replaces the first file.
    for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF")}) {
        Result<std::string> read = ScriptFile::read(write("s.txt", prefix + text).string());
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), text);
    }
    std::istringstream in("\xEF\xBB\xBFwait\n");
    Result<std::string> piped = ScriptFile::fromStream(in, "standard input");
    ASSERT_TRUE(piped.ok());
    EXPECT_EQ(piped.value(), "wait\n");
}

}  // namespace
}  // namespace engine
