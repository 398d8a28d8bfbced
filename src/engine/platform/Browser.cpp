#include "engine/platform/Browser.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/net/WebAddress.h"

extern char** environ;

namespace engine {

namespace {

std::optional<std::string> refusalOf(std::string_view url) {
    std::size_t schemeLength = WebAddress::schemeLength(url);
    if (schemeLength == 0) return "only http and https addresses can be opened";
    if (url.size() == schemeLength) return "the address names no host";
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "the address contains a control character";
    }
    return std::nullopt;
}

std::string launcher() {
    const char* chosen = std::getenv(Browser::kLauncherVariable);
    return chosen && *chosen ? chosen : "xdg-open";
}

/// Makes a launcher start as if from a fresh shell: default signal handling and no blocked
/// signals, whatever the game has set up for itself.
struct SpawnSettings {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

    SpawnSettings() {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_init(&actions);
        // The browser must not inherit the game's files and sockets.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

}  // namespace

Result<bool> Browser::open(std::string_view url) {
    if (auto refusal = refusalOf(url)) {
        return Error{"cannot open \"" + std::string(url) + "\" in the browser: " + *refusal};
    }
    std::string program = launcher();
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};

    SpawnSettings settings;
    pid_t child = 0;
    int failure = posix_spawnp(&child, program.c_str(), &settings.actions, &settings.attributes,
                               argv, environ);
    if (failure != 0) {
        return Error{"cannot open \"" + argument + "\" in the browser: starting \"" + program +
                     "\" failed: " + std::strerror(failure)};
    }
    // The launcher usually returns at once, leaving the browser running. Waiting for exactly this
    // child on a thread of its own leaves no zombie behind and never blocks the game, and, unlike
    // a SIGCHLD handler, does not touch the children of anybody else in the process.
    try {
        std::thread([child] {
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the finished launcher stays a zombie until the game ends.
    }
    return true;
}

}  // namespace engine
