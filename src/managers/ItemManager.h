#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utils/SingleInstance.h"

/// The items the player holds, newest first. The item bar, the carousel and the dialogs it opens
/// belong here too; so far it keeps the list that the saved game writes and reads.
class ItemManager {
public:
    static ItemManager& getInstance();
    static void reset();

    /// The ids held, newest first.
    const std::vector<std::string>& items() const { return items_; }
    bool hasItem(std::string_view id) const;
    /// Puts a new item first; an id already held is not added twice.
    void newItem(std::string_view id);
    void removeItem(std::string_view id);
    void clear() { items_.clear(); }
    /// Replaces the list, as loading a saved game does.
    void setItems(std::vector<std::string> items) { items_ = std::move(items); }

private:
    friend class SingleInstance<ItemManager>;
    ItemManager() = default;
    std::vector<std::string> items_;
};
