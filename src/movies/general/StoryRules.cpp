#include "movies/general/StoryRules.h"

#include <cstdio>

#include "Scene.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "scenes/SceneFactory.h"
#include "world/ReactionRunner.h"
#include "world/RuleBook.h"

namespace StoryRules {

Leg timeTravelLeg(std::string_view destination, int section) {
    if (destination.empty()) {
        if (section <= 2) destination = "time_room";
        else if (section == 3) destination = "green_door";
        else if (section == 4) destination = "bridge";
        else destination = "finish";
    }
    if (destination == "time_room") return {"Office11", "1"};
    if (destination == "bridge") return {"Bridge04", "1"};
    if (destination == "green_door") return {"OldGuy3Movie", ""};
    return {"OldGuy4Movie", ""};
}

namespace {

void letterInLanguage(Scene& scene, engine::DisplayObject*) {
    if (engine::Clip* letter = scene.getClip("letter"))
        letter->gotoAndStop(GameStatus::getInstance().language);
}

// The switch into the hospital starts before the game counts as started, so it does not save;
// the first save comes with the next switch.
void beginGame(Scene& scene, engine::DisplayObject*) {
    ReactionRunner::go(scene, {"Hospital01", "", "", ""});
    GameStatus::getInstance().isGameStated = true;
    TextContentManager::getInstance().updateDiaSubtitle("start");
}

void timeTravel(Scene& scene, engine::DisplayObject*) {
    Leg leg = timeTravelLeg(scene.roomId(), static_cast<int>(GameStatus::getInstance().number("section")));
    if (!SceneFactory::exists(leg.target)) {
        std::fprintf(stderr, "%s is not part of the game yet\n", leg.target.c_str());
        return;
    }
    ReactionRunner::go(scene, {leg.target, "", leg.entryId, ""});
}

// Neither the switch into the ending nor any later one saves: the saved game keeps the last
// scene before it.
void stopSaving(Scene&, engine::DisplayObject*) { GameStatus::getInstance().isGameStated = false; }

}  // namespace

void add(RuleBook& book) {
    book.add("letterInLanguage", letterInLanguage);
    book.add("beginGame", beginGame);
    book.add("timeTravel", timeTravel);
    book.add("stopSaving", stopSaving);
}

}  // namespace StoryRules
