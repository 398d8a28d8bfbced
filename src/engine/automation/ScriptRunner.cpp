/*
 * Plays a script of text steps against the running game and writes what happens to a stream. run
 * cuts the text into lines, strips comments and hands the remainder to step, which picks a handler
 * by the first word and offers words it does not know to the game probe's own commands. tap and
 * expect turn paths into display objects through resolve. A failing step returns an Error to run,
 * which adds the line number, dumps the state and stops. Game time moves through the front end's
 * advance function, called directly by one step and tick by tick by wait.
 */
#include "engine/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>

#include "engine/core/Container.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/Application.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "engine/platform/VirtualClock.h"

namespace engine {

namespace {

constexpr double DEFAULT_WAIT_SECONDS = 600;

// Runs of blanks count as one separator here, so steps whose text must keep its inner spaces go
// back to the line through restAfter.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The text after the first `count` words, as written.
std::string restAfter(std::string_view line, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t w = 0; w < count; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    // Just one blank is dropped; further ones belong to the text. With count 1, "type  hi" gives "
    // hi", while blanks at the end are trimmed below.
    if (i < line.size()) ++i;  // the one separating blank
    std::string_view rest = line.substr(std::min(i, line.size()));
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    return std::string(rest);
}

// Accepts a finite number of zero or more, and only if it fills the whole word: "1.5" passes,
// while "5s", "-1", "nan" and "" give nullopt. Callers can therefore compare the value with a
// limit without checking for NaN.
std::optional<double> number(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

// Goes through an integer because to_string of a double would print six decimals: 1000.0 becomes
// "1000", not "1000.000000". A fraction is cut off, not rounded.
std::string whole(double value) { return std::to_string(static_cast<std::int64_t>(value)); }

std::string stripComment(std::string_view line) {
    std::size_t hash = line.find('#');
    // With no '#', find returns npos and substr keeps the whole line. A '#' inside a step's text
    // starts a comment as well, so the text ends there.
    std::string_view kept = line.substr(0, hash);
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.back())))
        kept.remove_suffix(1);
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.front())))
        kept.remove_prefix(1);
    return std::string(kept);
}

// Gives the error the Result<bool> type the steps return; resolve returns another Result type and
// builds its Error directly.
Result<bool> fail(std::string reason) { return Error{std::move(reason)}; }

// The path of an object below a root, for messages.
std::string pathOf(const DisplayObject* object) {
    std::string path;
    // Climbs from the object and puts each parent's name in front, so c in b in a reads "a/b/c".
    // The topmost object has no parent and is left out, which is why it yields an empty path
    // itself.
    for (const DisplayObject* o = object; o && o->parent(); o = o->parent()) {
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    return path.empty() ? "the stage" : path;
}

}  // namespace

ScriptRunner::ScriptRunner(Platform& platform, GameProbe& game, FrontEnd frontEnd,
                           std::ostream& out)
    : platform_(platform), game_(game), frontEnd_(std::move(frontEnd)), out_(out) {}

bool ScriptRunner::run(std::string_view script) {
    std::istringstream in{std::string(script)};
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines are counted too, so that the number in a FAIL message matches
        // the line in the script.
        ++number;
        std::string line = stripComment(raw);
        // closed may be unset, and calling an empty std::function throws, hence the test before
        // the call.
        if (line.empty()) continue;
        // A program that has ended can take no more steps; ending on the last one is fine.
        if (frontEnd_.closed && frontEnd_.closed()) {
            out_ << "FAIL line " << number << ": " << line << ": the program has ended\n";
            out_.flush();
            return false;
        }
        out_ << "> " << line << '\n';
        Result<bool> r = step(line);
        if (r) {
            // Faults are looked up only after a step that passed, so a step's own error is never
            // replaced by a content fault.
            if (auto fault = newContentFault()) r = Error{"content fault: " + *fault};
        }
        if (!r) {
            out_ << "FAIL line " << number << ": " << line << ": " << r.error().message << '\n';
            printState();
            out_.flush();
            return false;
        }
    }
    out_.flush();
    return true;
}

// faultsSeen_ is an index into the platform's list of faults, which must therefore only grow. With
// 2 seen and 4 reported, this returns faults[2] and sets the mark to 4, so the other new one is
// not returned later. Outside a strict run the mark stays put, and faults from that time count
// once strict is set.
std::optional<std::string> ScriptRunner::newContentFault() {
    const auto& faults = platform_.faults().reported();
    if (!strict_ || faults.size() <= faultsSeen_) return std::nullopt;
    std::string first = faults[faultsSeen_];
    faultsSeen_ = faults.size();
    return first;
}

Result<bool> ScriptRunner::step(std::string_view line) {
    std::vector<std::string> w = splitWords(line);
    // run skips empty lines already; this covers a direct call with a blank line, where w[0] would
    // not exist.
    if (w.empty()) return true;
    const std::string& verb = w[0];
    if (verb == "tap") {
        if (w.size() != 2) return fail("usage: tap PATH");
        return tap(w[1]);
    }
    if (verb == "wait") {
        if (w.size() > 2) return fail("usage: wait [SECONDS]");
        std::optional<double> seconds = w.size() == 2 ? number(w[1]) : DEFAULT_WAIT_SECONDS;
        // The default always holds a value, so getting here means there were two words and w[1]
        // exists.
        if (!seconds) return fail("not a number of seconds: " + w[1]);
        if (*seconds * 1000 > Platform::LONGEST_ADVANCE_MS) {
            return fail("a wait is at most " + whole(Platform::LONGEST_ADVANCE_MS / 1000) +
                        " s (a day)");
        }
        return wait(*seconds);
    }
    if (verb == "advance") {
        std::optional<double> ms = w.size() == 2 ? number(w[1]) : std::nullopt;
        if (!ms) return fail("usage: advance MS");
        if (*ms > Platform::LONGEST_ADVANCE_MS) {
            return fail("an advance is at most " + whole(Platform::LONGEST_ADVANCE_MS) +
                        " ms (a day)");
        }
        frontEnd_.advance(*ms);
        return true;
    }
    if (verb == "expect") return expect(w, restAfter(line, 2));
    if (verb == "key") return key(w);
    if (verb == "app") return app(w);
    if (verb == "type") return game_.type(restAfter(line, 1));
    if (verb == "screenshot") {
        if (w.size() != 2) return fail("usage: screenshot FILE");
        return frontEnd_.screenshot(restAfter(line, 1));
    }
    if (verb == "print") {
        printState();
        return true;
    }
    // The game's commands come last, so a game command named like a step above is never reached.
    // The command gets this runner as its ScriptSteps, through which it can tap, wait and move the
    // pointer.
    for (std::string_view c : game_.commands()) {
        if (verb == c) return game_.command(verb, {w.begin() + 1, w.end()}, *this);
    }
    return fail("unknown step");
}

Result<DisplayObject*> ScriptRunner::resolve(const std::string& path) {
    std::vector<std::string> names;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) names.push_back(part);
    if (names.empty()) return Error{"empty path"};
    std::string root;
    // A first part starting with "@" names a root and is not looked up as a child: "@r/a/b" starts
    // at the root "@r" and walks a, then b. Without it the probe is asked for the root "".
    if (names.front().starts_with("@")) {
        root = names.front();
        names.erase(names.begin());
    }
    DisplayObject* current = game_.pathRoot(root);
    if (!current) return Error{root.empty() ? "no scene is showing" : root + " is not there now"};
    std::string walked = root;
    for (const std::string& name : names) {
        auto* container = dynamic_cast<Container*>(current);
        // Only direct children are searched at each level, and an object that is no container
        // fails like one without that child.
        DisplayObject* next = container ? container->childByName(name) : nullptr;
        if (!next) {
            return Error{"no child \"" + name + "\"" + (walked.empty() ? "" : " in " + walked)};
        }
        walked = walked.empty() ? name : walked + "/" + name;
        current = next;
    }
    return current;
}

Result<bool> ScriptRunner::tap(const std::string& path) {
    Result<DisplayObject*> found = resolve(path);
    if (!found) return Error{found.error()};
    DisplayObject* object = found.value();
    if (!object->visibleOnStage()) return fail("not visible on the stage");
    Stage& stage = platform_.stage();
    // The part on the stage: a link whose box runs past the edge is tapped where it shows.
    Rect bounds = object->stageBounds().intersected({0, 0, stage.width(), stage.height()});
    if (bounds.empty()) return fail("has no area to tap on the stage");
    Point centre = bounds.center();
    // Checked before the press, so that a covered object fails the step and whatever lies over it
    // gets no tap.
    if (!stage.reaches(*object, centre)) {
        DisplayObject* top = stage.hitTarget(centre);
        return fail("the tap would not reach it: " + (top ? pathOf(top) : std::string("nothing")) +
                    " takes it");
    }
    // The object is not used after the press, as listeners may take it off the stage or let it go.
    stage.pointerDown(centre);
    stage.pointerUp(centre);
    return true;
}

bool ScriptRunner::idle() { return game_.waitingForPlayer(); }

void ScriptRunner::tick() {
    // Advances by the gap to the next tick's absolute time, not by a fixed frame length. With the
    // clock at 30000 µs and the next tick due at 33333 µs, that is 3.333 ms.
    std::int64_t now = platform_.clock().micros();
    frontEnd_.advance(
        static_cast<double>(VirtualClock::tickTime(platform_.stage().tickCount() + 1) - now) / 1000.0);
}

void ScriptRunner::pointerDown(Point p) { platform_.stage().pointerDown(p); }
void ScriptRunner::pointerMove(Point p) { platform_.stage().pointerMove(p); }
void ScriptRunner::pointerUp(Point p) { platform_.stage().pointerUp(p); }

Result<bool> ScriptRunner::wait(double seconds) {
    const double limitMs = seconds * 1000.0;
    double waited = 0;
    // Idleness is tested before the limit: a wait of 0 passes if the game is idle already, and the
    // last tick may overshoot. With a limit of 50 ms and ticks of 20 ms, a third tick starts at 40
    // ms, and a game idle at 60 ms still passes.
    while (!idle()) {
        if (waited >= limitMs) {
            std::ostringstream why;
            why << "the game did not wait for the player within " << seconds << " s";
            return fail(why.str());
        }
        if (frontEnd_.closed && frontEnd_.closed()) return true;
        // Step to the next frame tick exactly, so that waiting never drifts off the tick grid.
        std::int64_t before = platform_.clock().micros();
        tick();
        // Adds what the clock really moved, so the limit is in game time and not in the time asked
        // for.
        waited += static_cast<double>(platform_.clock().micros() - before) / 1000.0;
    }
    return true;
}

Result<bool> ScriptRunner::expect(const std::vector<std::string>& w, std::string_view rest) {
    if (w.size() < 2) return fail("usage: expect WHAT ...");
    const std::string& what = w[1];
    if (what == "scene") {
        if (w.size() != 3) return fail("usage: expect scene ID");
        std::string now = game_.sceneId();
        if (now != w[2]) return fail("the scene is " + now);
        return true;
    }
    if (what == "shown" || what == "hidden") {
        if (w.size() != 3) return fail("usage: expect " + what + " PATH");
        Result<DisplayObject*> found = resolve(w[2]);
        // A path that leads nowhere counts as not shown, so "expect hidden" passes for an object
        // that does not exist.
        bool shown = found && found.value()->visibleOnStage();
        if (what == "shown" && !shown)
            return fail(found ? "not visible on the stage" : found.error().message);
        if (what == "hidden" && shown) return fail("it is shown");
        return true;
    }
    if (what == "text") {
        if (w.size() < 3) return fail("usage: expect text PATH TEXT");
        Result<DisplayObject*> found = resolve(w[2]);
        if (!found) return fail(found.error().message);
        auto* field = dynamic_cast<TextField*>(found.value());
        if (!field) return fail("it is not a text field");
        // rest begins at the path, so skipping one word leaves the text: "a/b Hello you" gives
        // "Hello you". With no text after the path, the field must be empty.
        std::string want = restAfter(rest, 1);
        if (field->text() != want) return fail("the text is \"" + field->text() + "\"");
        return true;
    }
    // Other checks belong to the game and get the words after WHAT, possibly none.
    std::vector<std::string> args(w.begin() + 2, w.end());
    // Texts are compared as written, spaces included.
    if (what == "subtitle") args = {std::string(rest)};
    return game_.expect(what, args);
}

Result<bool> ScriptRunner::key(const std::vector<std::string>& w) {
    if (w.size() != 2 || w[1] != "back") return fail("usage: key back");
    platform_.application().sendKey(KeyEvent::Key::Back);
    return true;
}

Result<bool> ScriptRunner::app(const std::vector<std::string>& w) {
    if (w.size() != 2 || (w[1] != "deactivate" && w[1] != "activate")) {
        return fail("usage: app deactivate | app activate");
    }
    platform_.application().dispatch(w[1] == "activate" ? Application::ACTIVATE
                                                        : Application::DEACTIVATE);
    return true;
}

// Runs for the print step and after a failure. Items are joined by commas and hotspots by blanks;
// an empty list leaves just its label.
void ScriptRunner::printState() {
    out_ << "scene: " << game_.sceneId() << '\n';
    out_ << "hotspots:";
    for (const auto& p : game_.hotspotPaths()) out_ << ' ' << p;
    out_ << '\n';
    out_ << "subtitle: " << game_.subtitle() << '\n';
    out_ << "items:";
    std::vector<std::string> items = game_.items();
    for (std::size_t i = 0; i < items.size(); ++i) out_ << (i ? "," : " ") << items[i];
    out_ << '\n';
}

}  // namespace engine
