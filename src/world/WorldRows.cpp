/*
 * Answers which item rows fit an item and a scene and in what order to try them, and splits an
 * action's list of removed items.
 */
#include "world/WorldRows.h"

#include <algorithm>

namespace {
constexpr std::string_view ANY = "*";
constexpr std::string_view ANY_MIXTURE = "^";
}  // namespace

std::vector<std::string> Action::removedItems() const {
    std::vector<std::string> ids;
    std::size_t at = 0;
    while ((at = remove.find_first_not_of(' ', at)) != std::string::npos) {
        // The last id has no blank after it; min turns npos into the end of the text.
        std::size_t end = std::min(remove.find(' ', at), remove.size());
        ids.push_back(remove.substr(at, end - at));
        at = end;
    }
    return ids;
}

bool ItemRow::fitsItem(std::string_view item) const {
    return std::any_of(items.begin(), items.end(), [&](const std::string& pattern) {
        if (pattern == ANY) return true;
        if (pattern == ANY_MIXTURE) return item.find('^') != std::string_view::npos;
        return pattern == item;
    });
}

bool ItemRow::fitsScene(std::string_view sceneId) const {
    return scenes.empty() || std::find(scenes.begin(), scenes.end(), sceneId) != scenes.end();
}

// A missing scene weighs 2 and a wildcard 1, so a scene with "*" (1) comes before a named item
// without a scene (2). One wildcard among several items marks the whole row.
int ItemRow::rank() const {
    bool wildcard = std::any_of(items.begin(), items.end(), [](const std::string& p) {
        return p == ANY || p == ANY_MIXTURE;
    });
    return (scenes.empty() ? 2 : 0) + (wildcard ? 1 : 0);
}
