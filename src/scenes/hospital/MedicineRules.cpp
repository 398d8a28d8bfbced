/*
 * Links the drawers to the herbs of the current game. A drawer scene's room id is its position in
 * the "medicineArray" list of GameStatus, and drawerHerb turns it into a herb id. Two rules build
 * on that, one showing the herb and one giving it to the player, and add registers them by name in
 * the rule book. Both look the herb up anew, so they agree as long as the list is unchanged.
 */
#include "scenes/hospital/MedicineRules.h"

#include <cctype>
#include <charconv>

#include "Scene.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/ContentFaults.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/TextContentManager.h"
#include "world/RuleBook.h"

namespace MedicineRules {

// Positions count from 0, so room "3" gives the fourth herb. The whole id must be a number: "",
// "3a" and "-1" all give an empty string, as does a position past the end or a missing list.
std::string drawerHerb(std::string_view room) {
    int slot = -1;
    auto [end, error] = std::from_chars(room.data(), room.data() + room.size(), slot);
    if (error != std::errc() || end != room.data() + room.size() || slot < 0) return "";
    const GameValue* order = GameStatus::getInstance().get("medicineArray");
    if (!order || !order->isList()) return "";
    const GameValue::List& herbs = order->list();
    // The cast relies on the negative test above; without it, -1 would turn into a huge index.
    if (static_cast<std::size_t>(slot) >= herbs.size()) return "";
    return herbs[static_cast<std::size_t>(slot)].text();
}

namespace {

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char may hold, hence the detour
    // through unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The drawer shows its herb's picture (the frame labelled with the id in capitals) and its name.
void showDrawerHerb(Scene& scene, engine::DisplayObject*) {
    std::string herb = drawerHerb(scene.roomId());
    if (herb.empty()) {
        engine::ContentFaults::report("scene " + scene.id() + ": drawer \"" + scene.roomId() +
                                      "\" holds no herb");
        return;
    }
    // Picture and name are filled in independently, so a scene that has only one of them still
    // shows that one.
    if (engine::Clip* picture = scene.getItem("medicine")) picture->gotoAndStop(upper(herb));
    if (auto* name = dynamic_cast<engine::TextField*>(scene.getDisplayItem("nameText")))
        name->setText(TextContentManager::getInstance().getItemName(herb));
}

void giveDrawerHerb(Scene& scene, engine::DisplayObject*) {
    std::string herb = drawerHerb(scene.roomId());
    // An empty drawer gives nothing and stays silent here; showDrawerHerb is the rule that reports
    // it.
    if (!herb.empty()) ItemManager::getInstance().newItem(herb);
}

}  // namespace

void add(RuleBook& book) {
    book.add("showDrawerHerb", showDrawerHerb);
    book.add("giveDrawerHerb", giveDrawerHerb);
}

}  // namespace MedicineRules
