/*
 * Translates the saved code into pictures, and the lock's wheels back into a code. Both registered
 * rules get their digits from floorCode, whose empty result for a malformed code makes their loops
 * run zero times, leaving tiles and wheels as they are. The wheel lookup is shared with the
 * close-up where the player turns the wheels, so the two agree on names and frames.
 */
#include "scenes/office/FloorCodeRules.h"

#include <cstdio>

#include "Scene.h"
#include "engine/timeline/Clip.h"
#include "managers/GameStatus.h"
#include "world/RuleBook.h"

namespace FloorCodeRules {

engine::Clip* wheel(engine::DisplayObject* lock, int k) {
    engine::Container* holder = lock ? lock->asContainer() : nullptr;
    return holder ? holder->childAs<engine::Clip>("btn" + std::to_string(k)) : nullptr;
}

std::string wheelCode(engine::DisplayObject* lock) {
    std::string code;
    for (int k = 0; k < DIGITS; ++k) {
        engine::Clip* w = wheel(lock, k);
        // A partial code is never returned: one missing wheel empties the whole result.
        if (!w) return "";
        // Frame 4 gives '0' + 4 - 1, the character '3'.
        code += static_cast<char>('0' + w->currentFrame() - 1);
    }
    return code;
}

namespace {

// The code as digits 0 to 6; a saved game holding anything else shows no code.
std::string floorCode() {
    std::string code = GameStatus::getInstance().text("pswdOnFloor");
    // The length is tested as well as the characters, because the loops below take each index as a
    // tile or wheel number.
    bool valid = code.size() == DIGITS && code.find_first_not_of("0123456") == std::string::npos;
    if (!valid) {
        std::fprintf(stderr, "floor code \"%s\" is not six digits from 0 to 6\n", code.c_str());
        return "";
    }
    return code;
}

void showFloorCode(Scene& scene, engine::DisplayObject*) {
    engine::DisplayObject* floor = scene.getDisplayItem("floor");
    engine::Container* tiles = floor ? floor->asContainer() : nullptr;
    if (!tiles) return;
    std::string code = floorCode();
    for (int i = 0; i < static_cast<int>(code.size()); ++i) {
        int digit = code[static_cast<std::size_t>(i)] - '0';
        if (digit == 0) continue;
        // Digit 5 at position 2 hides the tile "p24"; the second number is one less than the digit
        // because 0 has no tile.
        std::string name = "p" + std::to_string(i) + std::to_string(digit - 1);
        if (engine::DisplayObject* tile = tiles->childByName(name)) tile->setVisible(false);
    }
}

void showSolvedLock(Scene& scene, engine::DisplayObject*) {
    engine::DisplayObject* lock = scene.getClip("door");
    // The door may be a clip or another kind of display object, so the second lookup is tried when
    // the first finds none.
    if (!lock) lock = scene.getDisplayItem("door");
    std::string code = floorCode();
    for (int k = 0; k < static_cast<int>(code.size()); ++k) {
        if (engine::Clip* w = wheel(lock, k)) w->gotoAndStop(code[static_cast<std::size_t>(k)] - '0' + 1);
    }
}

}  // namespace

void add(RuleBook& book) {
    book.add("showFloorCode", showFloorCode);
    book.add("showSolvedLock", showSolvedLock);
}

}  // namespace FloorCodeRules
