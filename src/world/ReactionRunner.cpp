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
    for (const auto& branch : reaction.branches) {
        if (branch.when.holds(conditions)) return &branch.action;
    }
    return nullptr;
}

void ReactionRunner::run(const Reaction& reaction, Scene& scene, engine::DisplayObject* tapped) {
    if (const Action* action = choose(reaction, scene)) perform(*action, scene, tapped);
}

void ReactionRunner::perform(const Action& action, Scene& scene, engine::DisplayObject* tapped) {
    performEffects(action, scene, tapped);
    if (action.go) go(scene, *action.go);
}

void ReactionRunner::performEffects(const Action& action, Scene& scene,
                                    engine::DisplayObject* tapped, std::string_view usedItem) {
    GameStatus& status = GameStatus::getInstance();
    for (const Assignment& a : action.sets) {
        if (a.add) {
            status.set(a.field, status.number(a.field) + GameValue::read(a.value).number());
        } else {
            status.set(a.field, a.flag ? GameValue(a.value == "true") : GameValue::read(a.value));
        }
    }
    // What is taken away goes before what is given, so an exchange never shows both.
    if (!action.remove.empty())
        ItemManager::getInstance().removeItem(action.remove == "*" ? usedItem : action.remove);
    if (!action.take.empty()) {
        if (tapped) tapped->setVisible(false);
        ItemManager::getInstance().newItem(action.take);
    }
    if (!action.give.empty()) ItemManager::getInstance().newItem(action.give);
    if (!action.say.empty()) TextContentManager::getInstance().updateDiaSubtitle(action.say);
    if (!action.rule.empty() && !SceneFactory::rules().run(action.rule, scene, tapped)) {
        engine::ContentFaults::report(action.place.where() + ": no rule named " + action.rule);
    }
}

void ReactionRunner::go(Scene& from, const GoTo& go) {
    auto next = SceneFactory::create(go.target, go.room);
    if (!next) {
        engine::ContentFaults::report("scene " + from.id() + ": no scene " + go.target +
                                      " to go to");
        return;
    }
    SceneManager::getInstance().switchScene(from.sharedAs<Scene>(), std::move(next), go.exitId,
                                            go.entryId);
}
