#include "world/SceneConditions.h"

#include "managers/GameStatus.h"
#include "managers/ItemManager.h"

bool SceneConditions::flag(std::string_view field) const {
    return GameStatus::getInstance().flag(field);
}

double SceneConditions::number(std::string_view field) const {
    return GameStatus::getInstance().number(field);
}

std::string SceneConditions::text(std::string_view field) const {
    return GameStatus::getInstance().text(field);
}

bool SceneConditions::holdsNumber(std::string_view field) const {
    const GameValue* value = GameStatus::getInstance().get(field);
    return value && value->isNumber();
}

bool SceneConditions::hasItem(std::string_view item) const {
    return ItemManager::getInstance().hasItem(item);
}
