#include "managers/ItemManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

ItemManager& ItemManager::getInstance() { return SingleInstance<ItemManager>::get(); }

void ItemManager::reset() {
    std::fputs("item manager. reset!\n", stderr);
    SingleInstance<ItemManager>::drop();
}

bool ItemManager::hasItem(std::string_view id) const {
    return std::find(items_.begin(), items_.end(), id) != items_.end();
}

void ItemManager::newItem(std::string_view id) {
    if (hasItem(id)) return;
    items_.insert(items_.begin(), std::string(id));
}

void ItemManager::removeItem(std::string_view id) { std::erase(items_, std::string(id)); }
