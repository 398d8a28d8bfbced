/*
 * Turns the argument list into an Options value, driven by one table that holds each option's
 * name, value placeholder, help text and apply function. For each argument, parse finds the row,
 * works out the value and calls that function, which returns an empty string for success or the
 * reason for refusing. The first reason ends the parse. Rules between options are checked after
 * the loop, because options may come in any order. The help text is made from the same table, so a
 * new row is both accepted and listed.
 */
#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string seed(Options& o, std::string_view value) {
    std::uint64_t n = 0;
    const char* end = value.data() + value.size();
    // from_chars takes no sign and no blanks, and says when the number does not fit.
    auto [stop, error] = std::from_chars(value.data(), end, n);
    // Parsing stops at the first character that is not a digit: "12x" yields 12 with stop at the
    // x, and the comparison with end refuses it. 18446744073709551616, one above the maximum, is
    // refused through error.
    if (value.empty() || error != std::errc{} || stop != end) {
        return "--seed wants a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " +
               quoted(value);
    }
    o.seed = n;
    return "";
}

// Refused here, before anything starts: a directory or a device would be read as an empty or
// endless script.
std::string script(Options& o, std::string_view value) {
    if (value.empty()) return "--script wants a file name or - for standard input";
    // Stored before the checks because stat and access need a terminated string, which a
    // string_view does not promise. If a check fails, parse returns the error and its changed
    // options are discarded.
    o.script = std::string(value);
    // Standard input has no file name to examine, so the file checks are skipped.
    if (value == "-") return "";
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes the test below.
    if (stat(o.script->c_str(), &info) != 0) {
        return "cannot read the script " + quoted(value) + ": " + std::strerror(errno);
    }
    if (!S_ISREG(info.st_mode)) return "the script " + quoted(value) + " is not a regular file";
    if (access(o.script->c_str(), R_OK) != 0) {
        return "cannot read the script " + quoted(value) + ": " + std::strerror(errno);
    }
    return "";
}

std::string dataDir(Options& o, std::string_view value) {
    // An empty name would mean the current directory, where nobody looks for saved games.
    if (value.empty()) return "--data-dir wants a directory, not an empty name";
    o.dataDir = std::filesystem::path(value);
    return "";
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the row pointers that
// find returns stay valid. Row order is also the order in the help text. An empty second column
// marks an option without a value, and parse then passes an empty one. In the short functions the
// comma operator makes the assignment first and then yields the empty string that means success.
const std::vector<CommandLine::Row>& CommandLine::rows() {
    static const std::vector<Row> table = {
        {"--help", "", "print this help and exit",
         [](Options& o, std::string_view) { return o.help = true, std::string(); }},
        {"--version", "", "print the name and version and exit",
         [](Options& o, std::string_view) { return o.version = true, std::string(); }},
        {"--headless", "", "play without a window or sound, on a virtual clock (needs --script)",
         [](Options& o, std::string_view) { return o.headless = true, std::string(); }},
        {"--script", "FILE", "play the automation script FILE (- reads standard input)", script},
        {"--data-dir", "DIR",
         "keep saved games in DIR (default ~/.local/share/corvane)",
         dataDir},
        {"--seed", "N", "seed every random draw with N, so that a run can be replayed", seed},
        {"--touch", "", "behave as on a device with a finger touch screen",
         [](Options& o, std::string_view) { return o.touch = true, std::string(); }},
        {"--no-touch", "", "behave as on a device without a touch screen",
         [](Options& o, std::string_view) { return o.touch = false, std::string(); }},
        {"--score-host", "URL", "the score service's host (default $CORVANE_SCORE_HOST)",
         [](Options& o, std::string_view v) { return o.scoreHost = v, std::string(); }},
        {"--score-key", "KEY", "the key shared with the score service (default $CORVANE_SCORE_KEY)",
         [](Options& o, std::string_view v) { return o.scoreKey = v, std::string(); }},
        {"--strict", "", "fail the script at the first fault of the game's own content",
         [](Options& o, std::string_view) { return o.strict = true, std::string(); }},
    };
    return table;
}

// Names must match in full, dashes included; abbreviations such as "--head" are unknown.
const CommandLine::Row* CommandLine::find(std::string_view name) {
    for (const Row& row : rows()) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// Options not given keep their value from defaults. The list must not include the program name,
// since the first element is already read as an option.
engine::Result<Options> CommandLine::parse(const std::vector<std::string>& args,
                                           Options defaults) {
    Options options = std::move(defaults);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The one short form. It is rewritten before the test for two dashes, which refuses any
        // other.
        if (arg == "-h") arg = "--help";
        if (!arg.starts_with("--")) return engine::Error{"unexpected argument " + quoted(arg)};
        // Only the first equals sign separates: "--script=a=b" gives the name "--script" and the
        // value "a=b". Without one, equals is npos and substr returns the whole argument.
        const std::size_t equals = arg.find('=');
        const Row* row = find(arg.substr(0, equals));
        if (!row) return engine::Error{"unknown option " + std::string(arg.substr(0, equals))};
        std::string_view value;
        if (row->value.empty()) {
            // Tests for the sign, not for text after it, so "--help=" is refused as well.
            if (equals != std::string_view::npos)
                return engine::Error{std::string(row->name) + " takes no value"};
        } else if (equals != std::string_view::npos) {
            // May be empty, as in "--seed="; refusing that is left to the row's function.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--script --strict" names a file
            // "--strict". Moving i on keeps it from being read again as an option.
            value = args[++i];
        } else {
            return engine::Error{std::string(row->name) + " needs a value (" +
                                 std::string(row->value) + ")"};
        }
        // Rows write straight into options, so when an option is repeated, or --touch meets
        // --no-touch, the later one wins.
        if (std::string reason = row->apply(options, value); !reason.empty())
            return engine::Error{reason};
    }
    if (std::string reason = checkCombination(options); !reason.empty())
        return engine::Error{reason};
    return options;
}

std::string CommandLine::checkCombination(const Options& options) {
    // Asking for help or the version succeeds even beside an incomplete combination, such as
    // "--headless --help". A malformed or unknown argument still fails, because parse returns
    // before reaching this check.
    if (options.help || options.version) return "";
    if (options.headless && !options.script) return "--headless needs --script FILE";
    return "";
}

std::string CommandLine::usage() {
    std::string text = "usage: corvane [OPTION]...\n\nOptions:\n";
    for (const Row& row : rows()) {
        std::string left = "  " + std::string(row.name);
        if (!row.value.empty()) left += " " + std::string(row.value);
        // Pads the left part to 22 characters: "  --seed N" has 10 and gets 12 blanks. One longer
        // than 20 would keep two blanks but push its help text out of the column.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + std::string(row.help) + "\n";
    }
    text +=
        "\nThe automation script language is described in corvane(6) and in the README\n"
        "(installed as share/doc/corvane/README.md).\n"
        "Exit status: 0 when every step passed, 1 when a step failed, 2 for a wrong command\n"
        "line, missing game data or no display.\n";
    return text;
}
