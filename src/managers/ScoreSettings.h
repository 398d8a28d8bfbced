#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Where the score service lives, the key shared with it, and the addresses of the score
/// board's three web links. Each setting is taken from the first of these that gives it:
///   1. the command line (--score-host, --score-key),
///   2. the environment (CORVANE_SCORE_HOST, CORVANE_SCORE_KEY),
///   3. the file "scores.conf" in the data directory (lines "name = value", "#" comments),
///   4. the build (CMake cache entries of the same names as the environment variables).
/// No setting has a value in the source code. With no host the game makes no network call.
class ScoreSettings {
public:
    static constexpr const char* FILE_NAME = "scores.conf";

    /// The settings of this run, read on first use from the installed platform's data directory.
    static const ScoreSettings& current();
    /// What the command line said; kept for every later read.
    static void setCommandLine(std::optional<std::string> host, std::optional<std::string> key);
    /// Replaces the settings of this run (tests), until forget().
    static void use(ScoreSettings settings);
    /// The next current() reads the settings again.
    static void forget();
    /// Reads the four sources; faults of the file are reported on stderr and skipped.
    static ScoreSettings read(const std::filesystem::path& dataDir);

    /// Whether a score service is set up at all.
    bool configured() const { return !host.empty(); }
    std::string configurationUrl() const;

    /// Scheme, host and optional port, without a trailing "/"; "" when not set up.
    std::string host;
    /// The 8-character DES key; never printed.
    std::string key;
    std::string blogLink;
    std::string microblogLink;
    std::string forumLink;

private:
    bool apply(std::string_view name, std::string value);
    void settle();
};
