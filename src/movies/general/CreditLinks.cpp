/*
 * Picks the address from the current score settings; an unknown link name gives an empty string.
 */
#include "movies/general/CreditLinks.h"

#include "managers/ScoreSettings.h"

std::string creditLinkAddress(std::string_view linkName) {
    const ScoreSettings& settings = ScoreSettings::current();
    if (linkName == "link0") return settings.blogLink;
    if (linkName == "link1") return settings.microblogLink;
    if (linkName == "link2") return settings.forumLink;
    return "";
}
