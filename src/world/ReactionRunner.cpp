/*
 * Turns a reaction into changes to the game state, the held items and the clips of one scene. The
 * first branch whose condition holds supplies the action; its effects are applied first and the
 * scene switch comes last. Nothing is kept here between calls: the state lives in the manager
 * singletons and in the scene, so a later step or reaction sees what an earlier one changed.
 * Content that does not match the scene is reported to ContentFaults and skipped, and the rest of
 * the action still runs.
 */
#include "world/ReactionRunner.h"

#include "Scene.h"
#include "engine/platform/ContentFaults.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"
#include "world/RuleBook.h"
#include "world/SceneConditions.h"

const Action* ReactionRunner::choose(const Reaction& reaction, const Scene& scene) {
    SceneConditions conditions(scene.roomId());
    // Branches are tried in written order, so a general one belongs after the special ones. With
    // `section<4` first and an empty condition second, section 2 takes the first and section 5 the
    // second; the other way round the first would win both times.
    for (const auto& branch : reaction.branches) {
        // The pointer leads into the reaction itself, so it is valid only while that reaction
        // lives.
        if (branch.when.holds(conditions)) return &branch.action;
    }
    return nullptr;
}

void ReactionRunner::run(const Reaction& reaction, Scene& scene, engine::DisplayObject* tapped) {
    if (const Action* action = choose(reaction, scene)) perform(*action, scene, tapped);
}

void ReactionRunner::runAll(const std::vector<Reaction>& reactions, Scene& scene) {
    // Each reaction is chosen after the one before it has been performed, so a flag set by the
    // first can decide the branch of the second.
    for (const Reaction& reaction : reactions) run(reaction, scene, nullptr);
}

namespace {

// A child clip of the scene: a hotspot or picture under "bg", else a child of the main clip.
engine::Clip* childClip(const Scene& scene, const std::string& name) {
    // A name found both under "bg" and in the main clip means the one under "bg".
    if (engine::Clip* clip = scene.getItem(name)) return clip;
    return scene.getClip(name);
}

void showFrames(const Action& action, const Scene& scene) {
    for (const FrameShown& shown : action.frames) {
        engine::Clip* clip = childClip(scene, shown.child);
        if (!clip) {
            engine::ContentFaults::report(action.place.where() + ": scene " + scene.id() +
                                          " has no clip " + shown.child);
            continue;
        }
        // Only digits make a frame number: "12" goes to frame 12, while "open" or "2b" is passed
        // on as a label. The empty text has no non-digit either, so it is excluded first;
        // std::stoi would throw on it.
        bool number = !shown.frame.empty() &&
                      shown.frame.find_first_not_of("0123456789") == std::string::npos;
        if (number) {
            clip->gotoAndStop(std::stoi(shown.frame));
        } else {
            clip->gotoAndStop(shown.frame);
        }
    }
    for (const std::string& name : action.stops) {
        if (engine::Clip* clip = childClip(scene, name)) {
            clip->stop();
        } else {
            engine::ContentFaults::report(action.place.where() + ": scene " + scene.id() +
                                          " has no clip " + name);
        }
    }
}

// A child the action hides or shows: under "bg", else at the top of the main clip.
void showChildren(const std::vector<std::string>& names, bool visible, const Action& action,
                  const Scene& scene) {
    for (const std::string& name : names) {
        engine::DisplayObject* child = scene.getDisplayItem(name);
        if (!child && scene.mainMovie()) child = scene.mainMovie()->childByName(name);
        if (child) {
            child->setVisible(visible);
        } else {
            engine::ContentFaults::report(action.place.where() + ": scene " + scene.id() +
                                          " has no child " + name);
        }
    }
}

}  // namespace

void ReactionRunner::perform(const Action& action, Scene& scene, engine::DisplayObject* tapped) {
    // The effects come first so that the next scene is built after the state and the items have
    // changed.
    performEffects(action, scene, tapped);
    if (action.go) go(scene, *action.go);
}

void ReactionRunner::performEffects(const Action& action, Scene& scene,
                                    engine::DisplayObject* tapped, std::string_view usedItem) {
    GameStatus& status = GameStatus::getInstance();
    for (const Assignment& a : action.sets) {
        std::optional<FieldType> type = GameStatus::fieldType(a.field);
        std::optional<GameValue> value = type ? GameValue::readAs(*type, a.value) : std::nullopt;
        if (!value) {
            // The consistency check rules this out; a row that slipped through is reported.
            engine::ContentFaults::report(action.place.where() + ": cannot set " + a.field + " to " + a.value);
            continue;
        }
        // When adding, a field at 3 with the value 2 becomes 5; otherwise it becomes 2. The sum
        // uses the current number, so two additions to one field in the same action both count.
        status.set(a.field, a.add ? GameValue(status.number(a.field) + value->number()) : *value);
    }
    // What is taken away goes before what is given, so an exchange never shows both.
    for (const std::string& id : action.removedItems())
        ItemManager::getInstance().removeItem(id == "*" ? usedItem : std::string_view(id));
    // The tapped hotspot is null when the action comes from runAll; the item is then given without
    // hiding anything.
    if (!action.take.empty()) {
        if (tapped) tapped->setVisible(false);
        ItemManager::getInstance().newItem(action.take);
    }
    if (!action.give.empty()) ItemManager::getInstance().newItem(action.give);
    showFrames(action, scene);
    showChildren(action.hides, false, action, scene);
    showChildren(action.shows, true, action, scene);
    if (!action.say.empty()) TextContentManager::getInstance().updateDiaSubtitle(action.say);
    if (!action.rule.empty() && !SceneFactory::rules().run(action.rule, scene, tapped)) {
        engine::ContentFaults::report(action.place.where() + ": no rule named " + action.rule);
    }
}

void ReactionRunner::go(Scene& from, const GoTo& go) {
    // The target is built before the current scene is touched, so a failure can simply return.
    auto next = SceneFactory::create(go.target, go.room);
    if (!next) {
        engine::ContentFaults::report("scene " + from.id() + ": no scene " + go.target +
                                      " to go to");
        return;
    }
    SceneManager::getInstance().switchScene(from.sharedAs<Scene>(), std::move(next), go.exitId,
                                            go.entryId);
}
