/*
 * Hands out the old man's gifts as a named rule of the RuleBook. Each gift has its own game flag,
 * which giveOnce tests and sets, so repeated runs of the rule give nothing twice.
 */
#include "scenes/house/HouseRules.h"

#include "Scene.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "world/RuleBook.h"

namespace HouseRules {

namespace {

void giveOnce(const char* flag, const char* item) {
    GameStatus& status = GameStatus::getInstance();
    if (status.flag(flag)) return;
    status.set(flag, true);
    ItemManager::getInstance().newItem(item);
}

void oldManGifts(Scene&, engine::DisplayObject*) {
    const GameStatus& status = GameStatus::getInstance();
    double section = status.number("section");
    if (section <= 1) return;
    // The tests are independent: in section 4, with isOldGuyShown2 set and neither gift given, the
    // green key and then the liquid are handed over. The liquid and the watch need their exact
    // section, so section 5 gives neither.
    if (status.flag("isOldGuyShown2")) giveOnce("isGreenKey", "green_key");
    if (section == 4) giveOnce("isLiquid", "liquid");
    if (section == 6) giveOnce("isWatch", "watch");
}

}  // namespace

void add(RuleBook& book) { book.add("oldManGifts", oldManGifts); }

}  // namespace HouseRules
