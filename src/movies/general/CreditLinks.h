#pragma once

#include <string>
#include <string_view>

/// The web addresses behind the credits' links ("link0" the maker's post about the game, "link1"
/// the game's microblog group, "link2" its forum board). They are settings of the build; none is
/// set by default, and a link without an address does nothing.
std::string creditLinkAddress(std::string_view linkName);
