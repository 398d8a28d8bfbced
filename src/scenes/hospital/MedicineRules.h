#pragma once

#include <string>
#include <string_view>

class RuleBook;

/// The medicine room's drawers: each of the twenty holds the herb at its place of this game's
/// `medicineArray`, and gives it again at every tap.
namespace MedicineRules {

/// The herb in the drawer of that number ("0" to "19"), or "" for any other room.
std::string drawerHerb(std::string_view room);
/// Registers showDrawerHerb (the drawer's picture and name) and giveDrawerHerb.
void add(RuleBook& book);

}  // namespace MedicineRules
