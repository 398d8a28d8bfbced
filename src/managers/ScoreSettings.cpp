/*
 * Builds one set of settings by laying the sources over one another, weakest first, and keeps it
 * in a process-wide cache. `current()` fills the cache through `read()`, and `use()` fills it
 * directly; both paths go through `settle()`, which normalises the host. Command-line values live
 * apart from the cache, so they survive `forget()` and are applied again at the next read.
 */
#include "managers/ScoreSettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/net/WebAddress.h"
#include "engine/platform/Platform.h"
#include "scores/ScoreProtocol.h"
#include "scores/ScoreSeal.h"

#ifndef CORVANE_SCORE_HOST
#define CORVANE_SCORE_HOST ""
#endif
#ifndef CORVANE_SCORE_KEY
#define CORVANE_SCORE_KEY ""
#endif
#ifndef CORVANE_BLOG_LINK
#define CORVANE_BLOG_LINK ""
#endif
#ifndef CORVANE_MICROBLOG_LINK
#define CORVANE_MICROBLOG_LINK ""
#endif
#ifndef CORVANE_FORUM_LINK
#define CORVANE_FORUM_LINK ""
#endif

namespace {

// Empty means that the command line gave no host. A host given as an empty text is still a value
// and overrides the other sources in `read()`.
std::optional<std::string>& commandLineHost() {
    static std::optional<std::string> value;
    return value;
}

std::optional<std::string>& commandLineKey() {
    static std::optional<std::string> value;
    return value;
}

std::unique_ptr<ScoreSettings>& cached() {
    static std::unique_ptr<ScoreSettings> settings;
    return settings;
}

// Dropping "\r" as well lets a file with CRLF line ends read the same as one with LF ends. Text of
// blanks alone comes back empty.
std::string trimmed(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return "";
    std::size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(start, end - start + 1));
}

// A variable that is set but empty counts as unset, so the environment cannot blank a value taken
// from the file or the build.
void fromEnvironment(std::string& setting, const char* variable) {
    const char* value = std::getenv(variable);
    if (value && *value) setting = value;
}

}  // namespace

// The reference points into the cache: `use()`, `forget()` and `setCommandLine()` end its life, so
// callers should not keep it across those calls.
const ScoreSettings& ScoreSettings::current() {
    if (!cached()) {
        cached() = std::make_unique<ScoreSettings>(
            read(engine::Platform::get().config().dataDir));
    }
    return *cached();
}

void ScoreSettings::setCommandLine(std::optional<std::string> host,
                                   std::optional<std::string> key) {
    commandLineHost() = std::move(host);
    commandLineKey() = std::move(key);
    // Without this, a cache filled earlier would go on hiding the new command-line values.
    forget();
}

void ScoreSettings::use(ScoreSettings settings) {
    settings.settle();
    cached() = std::make_unique<ScoreSettings>(std::move(settings));
}

std::string ScoreSettings::configurationUrl() const {
    return host + ScoreProtocol::CONFIGURATION_PATH;
}

void ScoreSettings::forget() { cached().reset(); }

bool ScoreSettings::apply(std::string_view name, std::string value) {
    if (name == "score-host") {
        host = std::move(value);
    } else if (name == "score-key") {
        key = std::move(value);
    } else if (name == "blog-link") {
        blogLink = std::move(value);
    } else if (name == "microblog-link") {
        microblogLink = std::move(value);
    } else if (name == "forum-link") {
        forumLink = std::move(value);
    } else {
        return false;
    }
    return true;
}

ScoreSettings ScoreSettings::read(const std::filesystem::path& dataDir) {
    ScoreSettings s;
    s.host = CORVANE_SCORE_HOST;
    s.key = CORVANE_SCORE_KEY;
    s.blogLink = CORVANE_BLOG_LINK;
    s.microblogLink = CORVANE_MICROBLOG_LINK;
    s.forumLink = CORVANE_FORUM_LINK;

    std::filesystem::path file = dataDir / FILE_NAME;
    std::ifstream in(file);
    std::string line;
    // Blank and comment lines are counted too, so the reported number matches the line in the
    // file. A file that cannot be opened skips the loop without a message.
    for (int number = 1; in && std::getline(in, line); ++number) {
        std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        std::size_t equals = content.find('=');
        std::string name = trimmed(content.substr(0, equals));
        // The missing "=" is tested first because `npos + 1` wraps to 0 and would pass the whole
        // line as the value. The split is at the first "=", so "blog-link = a=b" gives the value
        // "a=b".
        if (equals == std::string::npos || !s.apply(name, trimmed(content.substr(equals + 1)))) {
            std::fprintf(stderr, "%s:%d: not a setting (expected one of score-host, score-key, "
                         "blog-link, microblog-link, forum-link = value); skipped\n",
                         file.string().c_str(), number);
        }
    }

    // From here on, order is precedence: each later assignment overwrites the earlier one.
    fromEnvironment(s.host, "CORVANE_SCORE_HOST");
    fromEnvironment(s.key, "CORVANE_SCORE_KEY");
    if (commandLineHost()) s.host = *commandLineHost();
    if (commandLineKey()) s.key = *commandLineKey();
    s.settle();
    return s;
}

// Checks the values once, so that a fault is reported once and later code can trust them.
void ScoreSettings::settle() {
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!host.empty() && !engine::WebAddress::isWeb(host)) {
        std::fprintf(stderr, "score host \"%s\" is not an http or https address; the score "
                     "service is off\n", host.c_str());
        // An empty host makes `configured()` false, which is what switches the service off for
        // callers.
        host.clear();
    }
    // This only warns. The host stays, so requests that need no key still go out.
    if (!host.empty() && key.size() != ScoreSeal::KEY_SIZE) {
        // The key's value is never printed.
        std::fprintf(stderr, "score key is not set or not 8 characters; scores cannot be "
                     "submitted\n");
    }
}
