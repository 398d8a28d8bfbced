#include "world/SceneConditions.h"

#include "managers/GameStatus.h"
#include "managers/ItemManager.h"

// The consistency check has made sure of every name and type a row tests; the lenient look-up
// keeps a row that slipped through from stopping the game.
namespace {
const GameValue* field(std::string_view name) { return GameStatus::getInstance().find(name); }
}  // namespace

bool SceneConditions::flag(std::string_view name) const {
    const GameValue* v = field(name);
    return v && v->flag();
}

double SceneConditions::number(std::string_view name) const {
    const GameValue* v = field(name);
    return v ? v->number() : 0;
}

std::string SceneConditions::text(std::string_view name) const {
    const GameValue* v = field(name);
    return v ? v->text() : std::string();
}

bool SceneConditions::holdsNumber(std::string_view name) const {
    const GameValue* v = field(name);
    return v && v->isNumber();
}

bool SceneConditions::hasItem(std::string_view item) const {
    return ItemManager::getInstance().hasItem(item);
}
