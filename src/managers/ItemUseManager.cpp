/*
 * Finds the world's row for using or burning an item in the scene SceneManager reports, and
 * performs its effects. If the row also names a destination, that scene is built and handed to
 * ItemManager, which switches once its panel has closed. Both entry points share this path and
 * differ only in row kind and refusal line.
 */
#include "managers/ItemUseManager.h"

#include "Scene.h"
#include "engine/platform/ContentFaults.h"
#include "managers/ItemManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"
#include "world/ReactionRunner.h"
#include "world/SceneConditions.h"
#include "world/World.h"

ItemUseManager& ItemUseManager::getInstance() { return SingleInstance<ItemUseManager>::get(); }

void ItemUseManager::useItem(const std::string& id) {
    if (!apply(ItemRow::Kind::Use, id))
        TextContentManager::getInstance().updateDiaSubtitle("item_cannt_use");
}

void ItemUseManager::burnItem(const std::string& id) {
    if (!apply(ItemRow::Kind::Burn, id))
        TextContentManager::getInstance().updateDiaSubtitle("item_cannt_burn");
}

bool ItemUseManager::apply(ItemRow::Kind kind, const std::string& id) {
    Scene* scene = SceneManager::getInstance().inScene();
    if (!scene) return false;
    SceneConditions conditions(scene->roomId());
    const ItemRow* row = SceneFactory::world().findItemRow(kind, id, scene->id(), conditions);
    if (!row) return false;
    // The effects run before the destination is built, so they stand even if that scene cannot be
    // created.
    ReactionRunner::performEffects(row->action, *scene, nullptr, id);
    if (const auto& go = row->action.go) {
        auto next = SceneFactory::create(go->target, go->room);
        if (!next) {
            engine::ContentFaults::report(row->place.where() + ": no scene " + go->target + " to go to");
            // Still true, because the effects are already done: false would show the refusal line
            // for an item that worked.
            return true;
        }
        ItemManager::getInstance().quitToScene(std::move(next), go->exitId, go->entryId);
    }
    return true;
}
