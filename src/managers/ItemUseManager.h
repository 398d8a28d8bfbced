#pragma once

#include <string>

#include "utils/SingleInstance.h"
#include "world/WorldRows.h"

/// Decides what an item used (or burned) from the open inventory does in the scene now shown:
/// the first `<use>` or `<burn>` row of the installed world that fits the item, the scene id and
/// the game state is carried out; a row's switch closes the panel first. Without a fitting row
/// the player hears "item_cannt_use" or "item_cannt_burn" and nothing changes. No state of its
/// own; it lives for the whole run.
class ItemUseManager {
public:
    static ItemUseManager& getInstance();

    void useItem(const std::string& id);
    /// `id` is the item chosen to be burned, not the lighter.
    void burnItem(const std::string& id);

private:
    friend class SingleInstance<ItemUseManager>;
    ItemUseManager() = default;
    /// Carries out the fitting row; false when none fits.
    bool apply(ItemRow::Kind kind, const std::string& id);
};
