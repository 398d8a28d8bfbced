/*
 * Compares the rows of the world with the asset library, the texts, the music tracks, the
 * registered scenes, the rule names and the fields of the saved game state, and collects a line of
 * text for each mismatch. Places, cutscenes and item rows lead down through their reactions to
 * conditions and actions, and the steps share the list of faults and the set of used clips. Places
 * and cutscenes must be checked before the library scenes, because they fill that set. A fault
 * does not end the run, but a missing clip skips the checks that depend on it.
 */
#include "world/WorldCheck.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/assets/AssetLibrary.h"
#include "managers/FieldType.h"
#include "managers/GameStatus.h"
#include "world/RuleBook.h"
#include "world/World.h"

namespace {

// These are the element names under each text entry. A language added here is at once required of
// every subtitle and remark that is checked.
constexpr std::string_view LANGUAGES[] = {"cn", "en"};
constexpr std::string_view FADE_OUT = "fade-out";

// Hotspots named as buttons ("btn01", "mapBtn", "doorBtn01", "doorbtn") are buttons; every other
// hotspot is a clip, so that showing the buttons again never brings back a taken thing.
bool namedAsButton(std::string_view name) {
    return name.find("Btn") != std::string_view::npos || name.find("btn") != std::string_view::npos;
}

// The first child of that name wins. The result points into the clip definition and must not
// outlive it.
const engine::ChildDefinition* childNamed(const engine::ClipDefinition& clip, std::string_view name) {
    for (const auto& child : clip.children) {
        if (child.name == name) return &child;
    }
    return nullptr;
}

bool hasLabel(const engine::ClipDefinition* clip, const std::string& label) {
    // A null clip counts as having no label, so callers need not test it first.
    return clip && clip->frameOfLabel(label).has_value();
}

std::string shown(const std::string& id) { return id.empty() ? "the plain label" : "id " + id; }

int cueCount(const engine::ClipDefinition& clip, std::string_view cue) {
    int n = 0;
    // Each occurrence counts, so a cue listed twice in one frame adds two.
    for (const auto& frame : clip.frames) n += static_cast<int>(std::count(frame.cues.begin(), frame.cues.end(), cue));
    return n;
}

int lineCount(std::string_view text) {
    // Line breaks plus one: "a\nb" has 2 lines. The empty text gives 1, so a caller that needs
    // real text must test for empty itself.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

std::vector<std::string> WorldCheck::run(const Inputs& inputs) {
    WorldCheck check(inputs);
    for (const auto& [id, place] : inputs.world.places()) check.checkPlace(place);
    for (const auto& [id, cutscene] : inputs.world.cutscenes()) check.checkCutscene(cutscene);
    for (const auto& row : inputs.world.itemRows()) check.checkItemRow(row);
    check.checkLibraryScenes();
    return std::move(check.faults_);
}

void WorldCheck::checkPlace(const PlaceRow& place) {
    usedClips_.insert(place.clipClass);
    const engine::ClipDefinition* main = clip(place.clipClass);
    if (!main) {
        fault(place.place, "scene " + place.id + ": no clip " + place.clipClass + " in the asset library");
        // Everything below needs the clip, so the hotspots and reactions of this place stay
        // unchecked until its clip name is found. Correcting the name can therefore bring up
        // further faults.
        return;
    }
    for (const auto& e : place.entries) {
        // The entry id is appended to the label: an empty id asks for INTRO, the id "2" for
        // INTRO2. Exits work the same way with OUTRO.
        if (!hasLabel(main, "INTRO" + e))
            fault(place.place, "scene " + place.id + ": clip " + place.clipClass + " has no label INTRO" + e);
    }
    for (const auto& e : place.exits) {
        if (!hasLabel(main, "OUTRO" + e))
            fault(place.place, "scene " + place.id + ": clip " + place.clipClass + " has no label OUTRO" + e);
    }
    const engine::ChildDefinition* bgChild = childNamed(*main, "bg");
    const engine::ClipDefinition* bg = bgChild ? clip(bgChild->className) : nullptr;
    if (!bg) {
        fault(place.place, "scene " + place.id + ": clip " + place.clipClass + " has no bg holding its hotspots");
    } else {
        // This looks from the clip to the rows: a button without a row is a fault, while other
        // kinds of children may go without one. checkHotspot looks the other way, from the row to
        // the clip.
        for (const auto& child : bg->children) {
            if (child.kind == engine::ChildKind::Button && !place.hotspot(child.name))
                fault(place.place, "scene " + place.id + ": button " + child.name + " of " +
                                       place.clipClass + " has no row");
        }
    }
    if (place.kind == PlaceRow::Kind::Closeup && !place.hotspot("backBtn"))
        fault(place.place, "close-up " + place.id + " has no row for backBtn");
    // The bg may be null here; checkHotspot then still checks the row's condition and reaction.
    for (const auto& row : place.hotspots) checkHotspot(place, bg, row);
    for (const auto& built : place.built) checkReaction(built, main);
    checkReaction(place.entered, main);
}

void WorldCheck::checkHotspot(const PlaceRow& place, const engine::ClipDefinition* bg,
                              const HotspotRow& row) {
    checkCondition(row.shown, row.place);
    checkReaction(row.tap, clip(place.clipClass));
    // checkPlace has already reported the missing bg once, so the hotspots do not repeat it.
    if (!bg) return;
    const engine::ChildDefinition* child = childNamed(*bg, row.name);
    if (!child) {
        fault(row.place, "scene " + place.id + ": hotspot " + row.name + " is not in " + bg->className);
        return;
    }
    bool button = child->kind == engine::ChildKind::Button;
    // Both directions are faults: a button called "door" and a clip called "mapBtn".
    if (button != namedAsButton(row.name))
        fault(row.place, "scene " + place.id + ": hotspot " + row.name + " is a " +
                             (button ? "button" : "clip") + " but its name says " +
                             (button ? "clip" : "button"));
}

void WorldCheck::checkCutscene(const CutsceneRow& cutscene) {
    usedClips_.insert(cutscene.clipClass);
    const engine::ClipDefinition* main = clip(cutscene.clipClass);
    if (!main) {
        fault(cutscene.place, "cutscene " + cutscene.id + ": no clip " + cutscene.clipClass + " in the asset library");
    } else {
        for (const char* label : {"INTRO", "OUTRO"}) {
            if (!hasLabel(main, label))
                fault(cutscene.place, "cutscene " + cutscene.id + ": clip " + cutscene.clipClass + " has no label " + label);
        }
        // Each subtitle cue needs a line of its own, in every language. With 3 cues a text of
        // "a\nb\nc" fits, and one line more or less is a fault. A clip without such cues needs no
        // subtitle entry.
        int cues = cueCount(*main, "UPDATE_SUBTITLE");
        if (cues > 0) {
            // A missing element yields a null node, and its children are null too, so an absent
            // movie ends as an empty text below and is reported for each language.
            pugi::xml_node entry = in_.texts.child("subtitle").child("movie").child(cutscene.movieId.c_str());
            for (std::string_view lang : LANGUAGES) {
                std::string text = entry.child(std::string(lang).c_str()).text().get();
                // The empty test is needed because lineCount gives 1 for an empty text, which
                // would pass for a clip with a single cue.
                if (text.empty() || lineCount(text) != cues)
                    fault(cutscene.place, "cutscene " + cutscene.id + ": movie " + cutscene.movieId + " needs " +
                                              std::to_string(cues) + " lines in " + std::string(lang));
            }
        }
    }
    checkMusic(cutscene.musicAtStart, cutscene.place);
    checkMusic(cutscene.musicAtEntered, cutscene.place);
    // The main clip may be null from here on. The reactions are still checked, except for the
    // parts that need the leaving clip.
    for (const auto& built : cutscene.built) checkReaction(built, main);
    for (const auto& cue : cutscene.cues) {
        if (main && cueCount(*main, cue.name) == 0)
            fault(cue.place, "cue " + cue.name + ": clip " + cutscene.clipClass + " never sends it");
        checkMusic(cue.music, cue.place);
        checkReaction(cue.reaction, main);
    }
    checkReaction(cutscene.end, main);
}

void WorldCheck::checkReaction(const Reaction& reaction, const engine::ClipDefinition* leavingClip) {
    // Every branch is checked, whether or not its condition can hold, since no game state is
    // consulted here.
    for (const auto& branch : reaction.branches) {
        checkCondition(branch.when, branch.action.place);
        checkAction(branch.action, leavingClip);
    }
}

void WorldCheck::checkItemRow(const ItemRow& row) {
    checkCondition(row.test, row.place);
    for (const auto& item : row.items) {
        // These two are not item ids. Passed on, "^" would be split into two empty names.
        if (item != "*" && item != "^") checkItem(item, row.place);
    }
    // A row without scenes gives no clip to look in, so its frames, children and exit label cannot
    // be checked. An exit id is therefore refused here, while a plain go is accepted.
    if (row.scenes.empty()) {
        checkAction(row.action, nullptr);
        if (row.action.go && row.action.go->exitId.size())
            fault(row.place, "go " + row.action.go->target + " with an exit id needs the scenes it leaves named");
    }
    // The action is checked once per scene because each has its own clip. A fault that does not
    // depend on the clip, such as an unknown rule, is then reported once for each scene named.
    for (const auto& sceneId : row.scenes) {
        const PlaceRow* place = placeWithSceneId(sceneId);
        bool known = place || std::find(in_.sceneClasses.begin(), in_.sceneClasses.end(), sceneId) !=
                                  in_.sceneClasses.end();
        if (!known) fault(row.place, "scene " + sceneId + ": no registered scene has that id");
        // A scene known only by its class has no place row to name a clip, so it is checked
        // without one.
        checkAction(row.action, place ? clip(place->clipClass) : nullptr);
    }
}

void WorldCheck::checkItem(const std::string& item, const RowPlace& where) {
    std::size_t mix = item.find('^');
    if (mix == std::string::npos) {
        if (!in_.texts.child("items").child(item.c_str()))
            fault(where, "item " + item + " is not in the items document");
        return;
    }
    // The split is at the first "^", and each part is checked as an item in its own right: "x^y^z"
    // becomes "x" and "y^z", and the second is split again.
    std::string a = item.substr(0, mix), b = item.substr(mix + 1);
    checkItem(a, where);
    checkItem(b, where);
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // The order ignores case and is strict, so a mixture of an item with itself is a fault too.
    // "Key^axe" fails because "key" comes after "axe", and the message offers "axe^Key".
    if (!(lower(a) < lower(b)))
        fault(where, "mixture " + item + ": its parts go in ascending order, " + b + "^" + a);
}

const PlaceRow* WorldCheck::placeWithSceneId(std::string_view sceneId) const {
    // The map is keyed by place id, not by scene id, so this has to search. If several places
    // share a scene id, the first in order of place id is used.
    for (const auto& [id, place] : in_.world.places()) {
        if (place.sceneId == sceneId) return &place;
    }
    return nullptr;
}

void WorldCheck::checkAction(const Action& action, const engine::ClipDefinition* leavingClip) {
    const RowPlace& where = action.place;
    for (const Assignment& a : action.sets) {
        std::optional<FieldType> type = GameStatus::fieldType(a.field);
        // The type must be known before the branches below read it. A transient field is refused
        // even though it has a type.
        if (!type || GameStatus::isTransient(a.field)) {
            fault(where, "set " + a.field + ": no such field of the saved game state");
        } else if (a.flag != (*type == FieldType::Flag)) {
            // The mismatch can go either way: a flag written with a value, or another field
            // written as a bare name.
            fault(where, "set " + a.field + ": " + (a.flag ? "not a flag" : "a flag is set as name or !name"));
        } else if (a.add && *type != FieldType::Number) {
            fault(where, "set " + a.field + ": only a number is counted up or down");
        } else if (!GameValue::readAs(*type, a.value)) {
            fault(where, "set " + a.field + "=" + a.value + ": the field is " + std::string(describe(*type)));
        }
    }
    for (const std::string* item : {&action.take, &action.give}) {
        if (!item->empty()) checkItem(*item, where);
    }
    for (const std::string& item : action.removedItems()) {
        // "*" stands for the item used, which is known only when the action runs.
        if (item != "*") checkItem(item, where);
    }
    if (leavingClip) {
        for (const FrameShown& shown : action.frames) checkChildFrame(*leavingClip, shown.child, shown.frame, where);
        // The empty frame asks only that the child clip exists.
        for (const std::string& name : action.stops) checkChildFrame(*leavingClip, name, "", where);
        for (const auto* names : {&action.hides, &action.shows}) {
            for (const std::string& name : *names) checkChild(*leavingClip, name, where);
        }
    }
    if (!action.say.empty())
        checkText(in_.texts.child("subtitle").child("dia").child(action.say.c_str()), "remark " + action.say, where);
    if (!action.rule.empty() && !in_.rules.has(action.rule))
        fault(where, "no rule named " + action.rule);
    if (action.go) checkGo(*action.go, where, leavingClip);
}

// A child that an action hides or shows: any child under the scene's "bg" or at the top of its clip.
void WorldCheck::checkChild(const engine::ClipDefinition& sceneClip, const std::string& name,
                            const RowPlace& where) {
    const engine::ChildDefinition* bg = childNamed(sceneClip, "bg");
    const engine::ClipDefinition* holder = bg ? clip(bg->className) : nullptr;
    // The order of the two places does not matter here, since one match is enough.
    if ((holder && childNamed(*holder, name)) || childNamed(sceneClip, name)) return;
    fault(where, "child " + name + ": " + sceneClip.className + " has no such child");
}

// A child that an action stops or shows at a frame: a clip under the scene's "bg" or at the top of
// its clip, with that frame or label.
void WorldCheck::checkChildFrame(const engine::ClipDefinition& sceneClip, const std::string& name,
                                 const std::string& frame, const RowPlace& where) {
    const engine::ChildDefinition* child = nullptr;
    if (const engine::ChildDefinition* bg = childNamed(sceneClip, "bg")) {
        if (const engine::ClipDefinition* holder = clip(bg->className)) child = childNamed(*holder, name);
    }
    // The top of the clip is searched only if bg has no child of that name, as when the action
    // runs. A button under bg therefore hides a clip of the same name at the top, and the check
    // below fails.
    if (!child) child = childNamed(sceneClip, name);
    const engine::ClipDefinition* own = child ? clip(child->className) : nullptr;
    if (!child || child->kind != engine::ChildKind::Clip || !own) {
        fault(where, "clip " + name + ": " + sceneClip.className + " has no such child clip");
        return;
    }
    if (frame.empty()) return;
    bool number = frame.find_first_not_of("0123456789") == std::string::npos;
    // Frames count from 1: a clip of 10 frames accepts "1" to "10" and refuses "0" and "11".
    // Anything with a non-digit is looked up as a label.
    bool there = number ? std::stoi(frame) >= 1 && std::stoi(frame) <= own->frameCount() : hasLabel(own, frame);
    if (!there) fault(where, "frame " + name + ":" + frame + ": " + own->className + " has no such frame");
}

void WorldCheck::checkGo(const GoTo& go, const RowPlace& where,
                         const engine::ClipDefinition* leavingClip) {
    // Without a leaving clip there is nothing to compare the exit with, and only the target is
    // checked.
    if (leavingClip && !hasLabel(leavingClip, "OUTRO" + go.exitId))
        fault(where, "go " + go.target + ": the leaving clip " + leavingClip->className +
                         " has no label OUTRO" + go.exitId);
    if (!registered(go.target)) {
        fault(where, "go " + go.target + ": no scene of that id is registered");
        return;
    }
    // Only a place lists the ids it may be entered by. A cutscene or another registered scene goes
    // straight to the label test.
    if (const PlaceRow* target = in_.world.place(go.target)) {
        if (std::find(target->entries.begin(), target->entries.end(), go.entryId) == target->entries.end())
            fault(where, "go " + go.target + ": it is not entered by " + shown(go.entryId));
    }
    const engine::ClipDefinition* targetClip = clip(clipOf(go.target));
    // The entry needs its label in the target's clip as well as its place in the list above. A
    // target clip that is not found adds no fault here.
    if (targetClip && !hasLabel(targetClip, "INTRO" + go.entryId))
        fault(where, "go " + go.target + ": its clip " + targetClip->className + " has no label INTRO" + go.entryId);
}

void WorldCheck::checkCondition(const Condition& condition, const RowPlace& where) {
    for (const auto& term : condition.terms()) {
        // The room argument is free text, with no list to compare it with.
        if (term.kind == Condition::Kind::Room) continue;
        if (term.kind == Condition::Kind::HasItem) {
            if (!in_.texts.child("items").child(term.name.c_str()))
                fault(where, "has:" + term.name + ": not in the items document");
            continue;
        }
        std::optional<FieldType> type = GameStatus::fieldType(term.name);
        bool ordering = term.op != Condition::Op::Eq && term.op != Condition::Op::Ne;
        // The chain stops at the first match, so a term gives at most one of these faults. This
        // test must come first, because the later ones read the type.
        if (!type || GameStatus::isTransient(term.name)) {
            fault(where, "condition " + term.name + ": no such field of the saved game state");
        } else if (term.kind == Condition::Kind::Flag && *type != FieldType::Flag) {
            fault(where, "condition " + term.name + ": not a flag; compare it with = < > instead");
        } else if (term.kind == Condition::Kind::Compare && *type == FieldType::Flag) {
            fault(where, "condition " + term.name + ": a flag is tested as name or !name");
        } else if (!term.otherField.empty()) {
            std::optional<FieldType> other = GameStatus::fieldType(term.otherField);
            // An unknown second field has no type and so differs from Number, which makes it a
            // fault as well. This branch stands before the numeric test because a value such as
            // `@maxFeedTimes` is not a written number.
            if (*type != FieldType::Number || other != FieldType::Number)
                fault(where, "condition " + term.name + ": @" + term.otherField + " compares two number fields");
        } else if (term.kind == Condition::Kind::Compare && *type == FieldType::Number && !term.numeric) {
            // For a number field, `section=two` is a fault and `section=2` is not.
            fault(where, "condition " + term.name + ": the field is a number");
        } else if (term.kind == Condition::Kind::Compare && *type != FieldType::Number && ordering) {
            // A text field may be tested with = or !=, but not with an ordering such as `<`.
            fault(where, "condition " + term.name + ": only numbers are compared by < <= > >=");
        } else if (term.kind == Condition::Kind::Compare && *type != FieldType::Number &&
                   *type != FieldType::Text) {
            fault(where, "condition " + term.name + ": a list is not compared");
        }
    }
}

void WorldCheck::checkMusic(const std::string& music, const RowPlace& where) {
    // No music needs no track, and neither does a value that begins with the fade-out word,
    // whatever follows it.
    if (music.empty() || music.starts_with(FADE_OUT)) return;
    if (std::find(in_.tracks.begin(), in_.tracks.end(), music) == in_.tracks.end())
        fault(where, "music " + music + ": no such track");
}

void WorldCheck::checkLibraryScenes() {
    // A registered scene without a row uses the clip "Asset" plus its class name, the same rule as
    // in clipOf.
    for (std::string_view name : in_.sceneClasses) usedClips_.insert("Asset" + std::string(name));
    for (const std::string& className : in_.library.classNames()) {
        if (className.find('.') != std::string::npos || usedClips_.count(className)) continue;
        auto definition = in_.library.find(className);
        // Either sign is enough to make a clip a scene: a child named bg or a MOVIE_COMPLETE cue.
        // No row belongs to such a clip, so its fault is added without a place.
        bool scene = childNamed(*definition, "bg") != nullptr || cueCount(*definition, "MOVIE_COMPLETE") > 0;
        if (scene)
            faults_.push_back("asset library: clip " + className + " is a scene clip that no registered scene uses");
    }
}

void WorldCheck::checkText(pugi::xml_node entry, const std::string& what, const RowPlace& where) {
    for (std::string_view lang : LANGUAGES) {
        // A missing entry reads as empty text, so it is reported once for each language.
        if (std::string_view(entry.child(std::string(lang).c_str()).text().get()).empty())
            fault(where, what + " has no text in " + std::string(lang));
    }
}

bool WorldCheck::registered(std::string_view id) const {
    return in_.world.has(id) ||
           std::find(in_.sceneClasses.begin(), in_.sceneClasses.end(), id) != in_.sceneClasses.end();
}

std::string WorldCheck::clipOf(std::string_view id) const {
    // The clip written in a row goes before the naming rule; only an id without a row falls back
    // to it, so "Foo" gives "AssetFoo".
    if (const PlaceRow* p = in_.world.place(id)) return p->clipClass;
    if (const CutsceneRow* c = in_.world.cutscene(id)) return c->clipClass;
    return "Asset" + std::string(id);
}

const engine::ClipDefinition* WorldCheck::clip(std::string_view className) const {
    return in_.library.find(className).get();
}

void WorldCheck::fault(const RowPlace& where, const std::string& what) {
    faults_.push_back(where.where() + ": " + what);
}
