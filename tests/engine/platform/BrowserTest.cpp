/*
 * Checks that Browser::open hands a web address unchanged to the launcher program named by an
 * environment variable, and that SystemInfo describes the machine in one line of text. For the
 * browser tests the fixture writes a shell script into a fresh temporary directory and points the
 * variable at it. The script leaves one record per start under "calls", and the tests poll for it
 * because the launcher runs as a separate process. The variable belongs to the whole process, so
 * TearDown puts the earlier value back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Browser.h"
#include "engine/platform/SystemInfo.h"

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Points the launcher variable at a script that records each start in a file of its own:
/// "<pid>\n<argument count>\n" followed by each argument and a NUL byte.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "browser-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "calls");
        script_ = dir_ / "launcher";
        // The record is built as ".part.<pid>" and then renamed to "call.<pid>" in the same
        // directory, which is atomic, so a reader that skips ".part." names never meets half a
        // record.
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "out='"
                               << (dir_ / "calls").string()
                               << "'\n"
                                  "{ printf '%s\\n%s\\n' \"$$\" \"$#\"; printf '%s\\0' \"$@\"; } "
                                  "> \"$out/.part.$$\"\n"
                                  "mv \"$out/.part.$$\" \"$out/call.$$\"\n";
        fs::permissions(script_, fs::perms::owner_all);
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable
        // leaves previous_ empty, and TearDown then unsets it rather than setting it to an empty
        // text.
        if (const char* old = std::getenv(Browser::kLauncherVariable)) previous_ = old;
        ::setenv(Browser::kLauncherVariable, script_.c_str(), 1);
    }
    void TearDown() override {
        if (previous_) {
            ::setenv(Browser::kLauncherVariable, previous_->c_str(), 1);
        } else {
            ::unsetenv(Browser::kLauncherVariable);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::vector<fs::path> calls() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_ / "calls")) {
            if (entry.path().filename().string().starts_with("call.")) found.push_back(entry);
        }
        return found;
    }
    /// Waits (bounded) for the first recorded start of the launcher.
    std::optional<std::string> firstCall() const {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            auto found = calls();
            if (!found.empty()) return readText(found.front());
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    fs::path dir_;
    fs::path script_;
    std::optional<std::string> previous_;
};

}  // namespace

TEST_F(BrowserTest, AddressReachesTheLauncherAsOneArgument) {
    const fs::path planted = dir_ / "planted";
    // Both forms of command substitution, $(...) and backticks, would create the planted file if a
    // shell evaluated the address. The space, the quotes and the "*" would change the argument
    // count or the recorded bytes.
    const std::string url = "https://example.com/a b?c=1&d;$(touch " + planted.string() +
                            ")`touch " + planted.string() + "`|'\"*";
    Result<bool> opened = Browser::open(url);
    ASSERT_TRUE(opened.ok()) << opened.error().message;

    std::optional<std::string> call = firstCall();
    ASSERT_TRUE(call) << "the launcher never ran";
    // A record such as "4242\n1\naddress\0" gives pidEnd 4 and countEnd 6, so the count is the one
    // byte at 5 and the arguments start at 7.
    std::size_t pidEnd = call->find('\n');
    std::size_t countEnd = call->find('\n', pidEnd + 1);
    ASSERT_NE(countEnd, std::string::npos) << *call;
    EXPECT_EQ(call->substr(pidEnd + 1, countEnd - pidEnd - 1), "1");
    // The script ends each argument with a NUL, so comparing that byte too shows that nothing was
    // cut off or added.
    EXPECT_EQ(call->substr(countEnd + 1), url + '\0');
    EXPECT_FALSE(fs::exists(planted)) << "a shell ran the address";
    EXPECT_EQ(calls().size(), 1u);

    // The finished launcher is reaped, not left a zombie: its process entry goes away.
    fs::path process = fs::path("/proc") / call->substr(0, pidEnd);
    // A zombie keeps its /proc entry until its parent waits for it, and that may happen a little
    // after the record appears, so this polls as well.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (fs::exists(process) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(fs::exists(process)) << readText(process / "stat");
}

TEST_F(BrowserTest, OnlyWebAddressesWithoutControlCharactersAreOpened) {
    for (const std::string& url :
         {std::string("ftp://example.com/"), std::string("file:///etc/passwd"),
          std::string("javascript:alert(1)"), std::string("example.com"), std::string(),
          std::string("-new-window https://example.com/"), std::string("https://"),
          std::string("https://example.com/\nrm -rf"), std::string("http://example.com/\t"),
          std::string("https://example.com/\x7f"), std::string("https://exa\0mple.com/", 21)}) {
        SCOPED_TRACE(url);
        Result<bool> opened = Browser::open(url);
        ASSERT_FALSE(opened.ok());
        EXPECT_FALSE(opened.error().message.empty());
    }
    // A good address after them: when it is recorded, none of the refused ones was started.
    ASSERT_TRUE(Browser::open("HTTP://example.com/").ok());
    std::optional<std::string> call = firstCall();
    ASSERT_TRUE(call);
    EXPECT_NE(call->find("HTTP://example.com/"), std::string::npos);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(BrowserTest, MissingLauncherIsAnError) {
    ::setenv(Browser::kLauncherVariable, (dir_ / "no-such-launcher").c_str(), 1);
    Result<bool> opened = Browser::open("https://example.com/");
    ASSERT_FALSE(opened.ok());
    // The message has to name the launcher, so the failed start must be known by the time open
    // returns.
    EXPECT_NE(opened.error().message.find("no-such-launcher"), std::string::npos)
        << opened.error().message;
}

TEST(SystemInfoTest, DescriptionIsOneNonEmptyLineStartingWithTheKernel) {
    std::string description = SystemInfo::description();
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(description.find('\n'), std::string::npos);
    EXPECT_EQ(description.find('\r'), std::string::npos);
    EXPECT_TRUE(description.starts_with("Linux ")) << description;
    EXPECT_EQ(description, SystemInfo::description()) << "not stable within a run";
}

TEST(SystemInfoTest, DescriptionIsComposedFromKernelAndDistribution) {
    struct Case {
        const char* sysname;
        const char* release;
        const char* machine;
        const char* osRelease;
        const char* expected;
    };
    // The cases pin down the parsing: the key must match from the start of its line, NAME does not
    // replace a missing PRETTY_NAME, and empty parts leave neither a double space nor empty
    // parentheses. In the "Two" case the backslash is dropped and its "n" kept, the tab becomes a
    // space, and the \x01 with the space after it comes out as one space.
    const Case cases[] = {
        {"Linux", "6.1.0", "x86_64",
         "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Linux 6.1.0 x86_64 (Debian GNU/Linux 12 (bookworm))"},
        {"Linux", "6.1.0", "aarch64", "# comment\nPRETTY_NAME='Single quoted'",
         "Linux 6.1.0 aarch64 (Single quoted)"},
        {"Linux", "5.4", "x86_64", "PRETTY_NAME=Bare\\ words\n", "Linux 5.4 x86_64 (Bare words)"},
        {"Linux", "5.4", "x86_64", "NAME=Other\nMY_PRETTY_NAME=\"no\"\n", "Linux 5.4 x86_64"},
        {"Linux", "5.4", "x86_64", "PRETTY_NAME=\"\"\n", "Linux 5.4 x86_64"},
        {"Linux", "5.4", "x86_64", "PRETTY_NAME=\"Two\\nlines\tand\x01 more\"",
         "Linux 5.4 x86_64 (Twonlines and more)"},
        {"Linux\n", "", "x86_64", "", "Linux x86_64"},
        {"", "", "", "PRETTY_NAME=\"Only a distribution\"", "Only a distribution"},
        {"", "", "", "", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SystemInfo::describe(c.sysname, c.release, c.machine, c.osRelease), c.expected);
    }
}
