#pragma once

#include <string_view>

/// The view states of the inventory carousel, as text constants equal to their names.
class ItemViewType {
public:
    /// The plain list; a tap on an icon views it.
    static constexpr std::string_view LIST_ITEMS = "LIST_ITEMS";
    /// A newly received item is being presented.
    static constexpr std::string_view NEW_ITEM = "NEW_ITEM";
    /// Choosing the second item of a combination.
    static constexpr std::string_view READY_COMBINE = "READY_COMBINE";
    /// Choosing the item to burn.
    static constexpr std::string_view READY_BURN = "READY_BURN";
    /// The throw-away confirmation for the item in view is pending.
    static constexpr std::string_view READY_ABANDON = "READY_ABANDON";
    /// Named for completeness; viewing and reading leave the state as it was.
    static constexpr std::string_view VIEW_ITEM = "VIEW_ITEM";
    static constexpr std::string_view READ_BOOK = "READ_BOOK";
};
