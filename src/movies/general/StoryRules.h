#pragma once

#include <string>
#include <string_view>

class RuleBook;

/// The rules of the story cutscenes: the introduction that starts a game, the time travel that
/// leads by its destination, the ending that stops saving.
namespace StoryRules {

/// Where the time travel leads, by its destination (its room). Without one, as in a game
/// continued from a save made before rooms were recorded, the story section says where the hero
/// was going: 2 to the time room, 3 back to the green door, 4 to the bridge, 5 and on home.
struct Leg {
    std::string target;
    std::string entryId;
};
Leg timeTravelLeg(std::string_view destination, int section);

/// Registers letterInLanguage, beginGame, timeTravel and stopSaving.
void add(RuleBook& book);

}  // namespace StoryRules
