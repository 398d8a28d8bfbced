/*
 * Turns one XML text into rows and keeps going after a fault, so that one reading reports as many
 * as it can. The constructor does the whole job: it parses, checks the root, and readRoot hands
 * each child element to the reader of its kind, which checks the attributes, fills a row and
 * appends it to a public list. Reactions, actions and conditions go through shared helpers. A row
 * with a fault is still stored, so a caller must look at faults before using the rows. Strings are
 * copied into the rows because the XML document ends with the constructor.
 */
#include "world/WorldReader.h"

#include <algorithm>

namespace {

// The attributes readAction reads. A name added there must be added here too, or checkAttributes
// reports it as unknown.
const std::vector<std::string_view> ACTION_ATTRIBUTES = {
    "set", "take", "give", "remove", "frame", "stop", "hide", "show", "say", "rule", "go", "exit",
    "entry", "room"};

// ASCII letters, digits and _ in any order, so a leading digit passes; an empty id fails.
bool validId(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Empty stands for the plain label. "0" and "10" fail: one digit from 1 to 9 is the longest form.
bool validSuffix(std::string_view id) {
    return id.empty() || (id.size() == 1 && id[0] >= '1' && id[0] <= '9');
}

// Runs of blanks, tabs and line breaks count as one separator: " a  b" gives "a" and "b". Blank
// text gives an empty list, and so does a missing attribute, whose value pugixml returns as empty
// text.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string_view::npos) {
        std::size_t end = text.find_first_of(" \t\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

std::vector<std::string_view> concat(std::vector<std::string_view> all,
                                     const std::vector<std::string_view>& b) {
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

}  // namespace

WorldReader::WorldReader(std::string_view text, std::string fileName)
    : file_(std::move(fileName)), lines_(text) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // There is no node to ask for a line yet, so it comes from the parser's own offset. The row
    // lists stay empty.
    if (!parsed) {
        faults.push_back(file_ + ":" + std::to_string(lines_.lineAt(parsed.offset)) +
                         ": not well-formed XML: " + parsed.description());
        return;
    }
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "world") {
        fault(root, "the root element must be <world>, not <" + std::string(root.name()) + ">");
        return;
    }
    readRoot(root);
}

void WorldReader::readRoot(pugi::xml_node root) {
    // An empty list of names makes any attribute on the root a fault.
    checkAttributes(root, {});
    for (pugi::xml_node node : root.children()) {
        // Text between elements arrives as nodes too; it is passed over here and in the other
        // readers without a fault.
        if (node.type() != pugi::node_element) continue;
        std::string_view name = node.name();
        if (name == "place") {
            readPlace(node, PlaceRow::Kind::Place);
        } else if (name == "closeup") {
            readPlace(node, PlaceRow::Kind::Closeup);
        } else if (name == "cutscene") {
            readCutscene(node);
        } else if (name == "use") {
            readItemRow(node, ItemRow::Kind::Use);
        } else if (name == "burn") {
            readItemRow(node, ItemRow::Kind::Burn);
        } else {
            fault(node, "unknown element <" + std::string(name) +
                            ">; a world holds <place>, <closeup>, <cutscene>, <use> and <burn>");
        }
    }
}

// The scene id and the clip fall back on the id, so the id is read first: id "House10" without a
// clip gives "AssetHouse10". The fallback depends on the attribute being absent; clip="" gives an
// empty class name, not the default.
void WorldReader::readPlace(pugi::xml_node node, PlaceRow::Kind kind) {
    checkAttributes(node, {"id", "scene-id", "clip", "entries", "exits"});
    PlaceRow row;
    row.kind = kind;
    row.place = placeOf(node);
    row.id = required(node, "id");
    row.sceneId = node.attribute("scene-id") ? node.attribute("scene-id").value() : row.id;
    row.clipClass = node.attribute("clip") ? node.attribute("clip").value() : "Asset" + row.id;
    row.entries = readIds(node, "entries");
    row.exits = readIds(node, "exits");
    bool entered = false;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        if (name == "hotspot") {
            HotspotRow hotspot = readHotspot(child);
            // Looked up before the push, or the hotspot would find itself. A repeated one is
            // stored as well, but PlaceRow::hotspot returns the first.
            if (row.hotspot(hotspot.name)) fault(child, "hotspot " + hotspot.name + " twice");
            row.hotspots.push_back(std::move(hotspot));
        } else if (name == "built") {
            row.built.push_back(readBuilt(child));
        } else if (name == "entered") {
            // A second <entered> is a fault and its reaction replaces the first.
            if (entered) fault(child, "<entered> given twice");
            entered = true;
            checkAttributes(child, ACTION_ATTRIBUTES);
            row.entered = readReaction(child);
        } else {
            fault(child, "unknown element <" + std::string(name) + "> in <" + node.name() +
                             ">; it holds <hotspot>, <built> and <entered>");
        }
    }
    places.push_back(std::move(row));
}

void WorldReader::readCutscene(pugi::xml_node node) {
    checkAttributes(node, {"id", "movie", "clip", "music-start", "music-entered"});
    CutsceneRow row;
    row.place = placeOf(node);
    row.id = required(node, "id");
    row.movieId = node.attribute("movie").value();
    row.clipClass = node.attribute("clip") ? node.attribute("clip").value() : "Asset" + row.id;
    row.musicAtStart = node.attribute("music-start").value();
    row.musicAtEntered = node.attribute("music-entered").value();
    int ends = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "end") {
            ++ends;
            checkAttributes(child, ACTION_ATTRIBUTES);
            row.end = readReaction(child);
        } else if (std::string_view(child.name()) == "built") {
            row.built.push_back(readBuilt(child));
        } else if (std::string_view(child.name()) == "cue") {
            row.cues.push_back(readCue(child));
        } else {
            fault(child, "unknown element <" + std::string(child.name()) +
                             "> in <cutscene>; it holds <built>, <cue> and one <end>");
        }
    }
    // A count catches both none and several; with several, row.end holds the last one read.
    if (ends != 1) fault(node, "cutscene " + row.id + " needs exactly one <end>");
    cutscenes.push_back(std::move(row));
}

// An item row holds one test and one action, both written on the element itself, so this calls
// readAction directly instead of readReaction and refuses child elements.
void WorldReader::readItemRow(pugi::xml_node node, ItemRow::Kind kind) {
    checkAttributes(node, concat({"item", "scene", "test"}, ACTION_ATTRIBUTES));
    ItemRow row;
    row.kind = kind;
    row.place = placeOf(node);
    row.items = words(node.attribute("item").value());
    row.scenes = words(node.attribute("scene").value());
    row.test = readCondition(node, "test");
    if (row.items.empty()) fault(node, "<" + std::string(node.name()) + "> needs item (an id, * or ^)");
    for (const auto& item : row.items) {
        // A ^ anywhere in the word makes it pass as a mixture, such as "A^B"; * counts only when
        // it stands alone, so "A*" is a fault.
        if (item != "*" && item != "^" && !validId(item) && item.find('^') == std::string::npos)
            fault(node, "item \"" + item + "\" is not an item id, a mixture, * or ^");
    }
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element)
            fault(child, "<" + std::string(node.name()) + "> takes no branches; write one row per case");
    }
    row.action = readAction(node);
    itemRows.push_back(std::move(row));
}

CueRow WorldReader::readCue(pugi::xml_node node) {
    checkAttributes(node, concat({"name", "music"}, ACTION_ATTRIBUTES));
    CueRow cue;
    cue.place = placeOf(node);
    cue.name = required(node, "name");
    cue.music = node.attribute("music").value();
    cue.reaction = readReaction(node);
    if (cue.music.empty() && cue.reaction.empty()) fault(node, "cue " + cue.name + " does nothing");
    return cue;
}

HotspotRow WorldReader::readHotspot(pugi::xml_node node) {
    checkAttributes(node, concat({"name", "shown", "cn", "en"}, ACTION_ATTRIBUTES));
    HotspotRow row;
    row.place = placeOf(node);
    row.name = required(node, "name");
    row.shownText = node.attribute("shown").value();
    row.shown = readCondition(node, "shown");
    row.captionCn = node.attribute("cn").value();
    row.captionEn = node.attribute("en").value();
    // The two sides differ when exactly one language is given; a hotspot with no caption at all
    // passes.
    if (row.captionCn.empty() != row.captionEn.empty())
        fault(node, "hotspot " + row.name + ": a caption needs both cn and en");
    row.tap = readReaction(node);
    return row;
}

// Both ways of writing a reaction end as a list of branches: <when> and <else> children in their
// written order, or the element's own actions as one branch with a default Condition. With
// neither, the list stays empty, which is how a hotspot becomes a mere picture.
Reaction WorldReader::readReaction(pugi::xml_node node) {
    Reaction reaction;
    bool hasBranches = false;
    bool sawElse = false;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        // Set before the name is looked at, so an unknown child counts as a branch too and actions
        // beside it are refused.
        hasBranches = true;
        // Catches a <when> after the <else> and also a second <else>. Branches are tried in order
        // and an <else> holds in any case, so a later one could not run.
        if (sawElse) fault(child, "<else> must be the last branch");
        if (name == "when") {
            checkAttributes(child, concat({"test"}, ACTION_ATTRIBUTES));
            if (!child.attribute("test")) fault(child, "<when> needs a test");
            reaction.branches.push_back({readCondition(child, "test"), readAction(child)});
        } else if (name == "else") {
            checkAttributes(child, ACTION_ATTRIBUTES);
            sawElse = true;
            reaction.branches.push_back({Condition(), readAction(child)});
        } else {
            fault(child, "unknown element <" + std::string(name) + ">; branches are <when> and <else>");
        }
    }
    // Read even when there are branches, so that actions beside them are noticed and their own
    // faults reported; they are then left out of the reaction.
    Action own = readAction(node);
    if (hasBranches) {
        if (!own.empty()) fault(node, "actions go either on the element or in its branches, not both");
    } else if (!own.empty()) {
        reaction.branches.push_back({Condition(), std::move(own)});
    }
    return reaction;
}

Reaction WorldReader::readBuilt(pugi::xml_node node) {
    checkAttributes(node, concat({"test"}, ACTION_ATTRIBUTES));
    Reaction reaction = readReaction(node);
    if (!node.attribute("test")) return reaction;
    // The number of branches is not enough to go by: a single <when> also gives one, and its
    // condition would be overwritten below. No branch at all means a test without an action.
    bool branches = node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (branches || reaction.branches.size() != 1) {
        fault(node, "a test on <built> goes with its actions, not with branches");
        return reaction;
    }
    reaction.branches[0].when = readCondition(node, "test");
    return reaction;
}

// Reads the attributes of this one element and leaves its children to the caller. Missing
// attributes leave their members empty, so Action::empty() tells whether anything was written.
Action WorldReader::readAction(pugi::xml_node node) {
    Action action;
    action.place = placeOf(node);
    for (const std::string& word : words(node.attribute("set").value())) {
        Assignment a;
        std::size_t eq = word.find('=');
        // eq > 0 keeps word[eq - 1] inside the word for "=4". In "usedStone+=1" eq is 10, so the
        // field is the first 9 characters and the value "1"; "medicineFeedTimes-=1" gets the value
        // "-1", which makes counting down an addition too.
        if (eq != std::string::npos && eq > 0 && (word[eq - 1] == '+' || word[eq - 1] == '-')) {
            a.add = true;
            a.field = word.substr(0, eq - 1);
            a.value = (word[eq - 1] == '-' ? "-" : "") + word.substr(eq + 1);
            // Tests the text after the sign, not a.value, which for "x-=" is already "-" and so
            // not empty.
            if (word.substr(eq + 1).empty()) fault(node, "set " + word + ": no number after the sign");
        } else if (eq == std::string::npos) {
            a.flag = true;
            bool negated = word.starts_with('!');
            a.field = negated ? word.substr(1) : word;
            a.value = negated ? "false" : "true";
        } else {
            a.field = word.substr(0, eq);
            a.value = word.substr(eq + 1);
            if (a.value.empty()) fault(node, "set " + word + ": no value after =");
        }
        // Covers the three forms above: a lone "!" leaves an empty field, and "!x=4" keeps its "!"
        // in the field, so both are caught here.
        if (!validId(a.field)) fault(node, "set " + word + ": not a field name");
        action.sets.push_back(std::move(a));
    }
    action.take = node.attribute("take").value();
    action.give = node.attribute("give").value();
    action.remove = node.attribute("remove").value();
    for (const std::string& word : words(node.attribute("frame").value())) {
        // Splits at the first colon: "sign:2" gives child "sign" and frame "2". A word with an
        // empty half is dropped after its fault, while a faulty assignment is kept.
        std::size_t colon = word.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == word.size()) {
            fault(node, "frame " + word + ": write child:frame or child:LABEL");
            continue;
        }
        action.frames.push_back({word.substr(0, colon), word.substr(colon + 1)});
    }
    action.stops = words(node.attribute("stop").value());
    action.hides = words(node.attribute("hide").value());
    action.shows = words(node.attribute("show").value());
    action.say = node.attribute("say").value();
    action.rule = node.attribute("rule").value();
    if (node.attribute("go")) {
        GoTo go;
        go.target = node.attribute("go").value();
        go.exitId = node.attribute("exit").value();
        go.entryId = node.attribute("entry").value();
        go.room = node.attribute("room").value();
        if (!validId(go.target)) fault(node, "go \"" + go.target + "\" is not a scene id");
        // A missing exit or entry is empty and passes as the plain label.
        if (!validSuffix(go.exitId)) fault(node, "exit \"" + go.exitId + "\" is not 1 to 9");
        if (!validSuffix(go.entryId)) fault(node, "entry \"" + go.entryId + "\" is not 1 to 9");
        action.go = std::move(go);
    } else {
        // These three only qualify a go; without one they would be lost without notice.
        for (const char* a : {"exit", "entry", "room"}) {
            if (node.attribute(a)) fault(node, std::string(a) + " without go");
        }
    }
    return action;
}

// On a parse error the caller gets a default Condition, the same as an <else> has, so reading goes
// on and the fault is the one sign of the error.
Condition WorldReader::readCondition(pugi::xml_node node, const char* attribute) {
    auto condition = Condition::parse(node.attribute(attribute).value());
    if (!condition) {
        fault(node, std::string(attribute) + ": " + condition.error().message);
        return {};
    }
    return std::move(condition).value();
}

std::vector<std::string> WorldReader::readIds(pugi::xml_node node, const char* attribute) {
    std::vector<std::string> ids;
    for (std::string& word : words(node.attribute(attribute).value())) {
        // "-" is cleared before the checks: "- 1 2" becomes "", "1", "2", and a repeated "-" is
        // found as a repeated empty id.
        if (word == "-") word.clear();
        if (!validSuffix(word)) fault(node, std::string(attribute) + ": \"" + word + "\" is not - or 1 to 9");
        if (std::find(ids.begin(), ids.end(), word) != ids.end())
            fault(node, std::string(attribute) + ": \"" + word + "\" twice");
        ids.push_back(std::move(word));
    }
    if (ids.empty()) fault(node, std::string(attribute) + ": at least one id (- for the plain label)");
    return ids;
}

void WorldReader::checkAttributes(pugi::xml_node node,
                                  const std::vector<std::string_view>& list) {
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::find(list.begin(), list.end(), a.name()) == list.end())
            fault(node, "unknown attribute " + std::string(a.name()) + " on <" + node.name() + ">");
    }
}

// A missing attribute and a malformed one give the same fault. The value is returned either way,
// so an id may be empty in a stored row.
std::string WorldReader::required(pugi::xml_node node, const char* attribute) {
    std::string value = node.attribute(attribute).value();
    if (!validId(value))
        fault(node, "<" + std::string(node.name()) + "> needs " + attribute +
                        " of letters, digits and _");
    return value;
}

// The offset is a position in the parsed text, which lines_ turns into a line. It points at the
// element's name, so a tag spread over several lines is reported at its first.
RowPlace WorldReader::placeOf(pugi::xml_node node) const {
    return {file_, lines_.lineAt(node.offset_debug())};
}

void WorldReader::fault(pugi::xml_node node, const std::string& what) {
    faults.push_back(placeOf(node).where() + ": " + what);
}
