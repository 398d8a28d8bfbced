/*
 * Keeps the game's rules in one map by name, filled area by area, and calls the rule a row asks
 * for.
 */
#include "world/RuleBook.h"

#include "movies/general/StoryRules.h"
#include "scenes/house/HouseRules.h"
#include "scenes/hospital/MedicineRules.h"
#include "scenes/office/FloorCodeRules.h"
#include "scenes/office/LiftRules.h"
#include "scenes/office/LightRules.h"

RuleBook RuleBook::game() {
    RuleBook book;
    // Each area adds its rules here as it joins the world.
    HouseRules::add(book);
    MedicineRules::add(book);
    StoryRules::add(book);
    LiftRules::add(book);
    LightRules::add(book);
    FloorCodeRules::add(book);
    return book;
}

// A name added twice keeps the later rule, so the order of the calls in game() would decide
// between them.
void RuleBook::add(std::string name, Rule rule) { rules_[std::move(name)] = std::move(rule); }

bool RuleBook::run(std::string_view name, Scene& scene, engine::DisplayObject* tapped) const {
    auto it = rules_.find(name);
    if (it == rules_.end()) return false;
    it->second(scene, tapped);
    return true;
}

