/*
 * Provides two rules for the lift panel, one that makes the floor buttons transparent and one that
 * answers a tap on them. The tapped button's name carries the destination, which is compared with
 * the scene's room id.
 */
#include "scenes/office/LiftRules.h"

#include <string>
#include <string_view>

#include "Scene.h"
#include "movies/office/LiftMovingMovie.h"
#include "world/ReactionRunner.h"
#include "world/RuleBook.h"

namespace LiftRules {

namespace {

constexpr std::string_view BUTTON_PREFIX = "floor";

void dimLiftButtons(Scene& scene, engine::DisplayObject*) {
    for (const char* name : {"floor1", "floor2", "floorB"}) {
        if (engine::DisplayObject* button = scene.getDisplayItem(name)) button->setAlpha(0);
    }
}

void rideLift(Scene& scene, engine::DisplayObject* tapped) {
    if (!tapped || !tapped->name().starts_with(BUTTON_PREFIX)) return;
    // On the panel of room "1", "floorB" gives "B" and starts the ride, while "floor1" gives "1"
    // and stops at the next test.
    std::string target = tapped->name().substr(BUTTON_PREFIX.size());
    if (target == scene.roomId()) return;
    tapped->setAlpha(1);
    ReactionRunner::go(scene, {"LiftMovingMovie", "1", "", LiftMovingMovie::ride(scene.roomId(), target)});
}

}  // namespace

void add(RuleBook& book) {
    book.add("dimLiftButtons", dimLiftButtons);
    book.add("rideLift", rideLift);
}

}  // namespace LiftRules
