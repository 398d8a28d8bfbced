#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "managers/GameValue.h"

/// A saved game read from its text but not applied yet, so that it can be checked first: the
/// values by name in the order read, and the item list it brings (none when its "items" piece is
/// missing or empty, which leaves the list as it is).
struct SavedGame {
    std::vector<std::pair<std::string, GameValue>> values;
    std::optional<std::vector<std::string>> items;

    /// The value read last under the name, or null.
    const GameValue* value(std::string_view name) const {
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            if (it->first == name) return &it->second;
        }
        return nullptr;
    }
    /// That value as text; "" when there is none.
    std::string text(std::string_view name) const {
        const GameValue* v = value(name);
        return v ? v->text() : std::string();
    }
};
