#pragma once

#include <string>

class RuleBook;
namespace engine {
class Clip;
class DisplayObject;
}

/// The code of the basement office's box (`pswdOnFloor`, six digits from 0 to 6): shown by the
/// floor's tiles and entered on the six wheels of the box's lock.
namespace FloorCodeRules {

constexpr int DIGITS = 6;
/// A wheel's frame n shows the digit n − 1.
constexpr int WHEEL_FRAMES = 7;

/// Wheel k ("btn" + k) of a lock, or null.
engine::Clip* wheel(engine::DisplayObject* lock, int k);
/// The digits the wheels of the lock show, "" if a wheel is missing.
std::string wheelCode(engine::DisplayObject* lock);
/// Registers showFloorCode (for each position i whose digit d is 1 to 6 the tile "p" + i +
/// (d − 1) of "floor" is hidden; a 0 hides none) and showSolvedLock (the wheels of the clip's
/// "door" show the code).
void add(RuleBook& book);

}  // namespace FloorCodeRules
