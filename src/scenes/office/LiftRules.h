#pragma once

class RuleBook;

/// The lift's button panel: its floor buttons are their own lights, and a button for another
/// floor starts the ride there.
namespace LiftRules {

/// Registers dimLiftButtons (the floor buttons are transparent, still taking taps) and rideLift
/// (the tapped "floor1", "floor2" or "floorB" lights up and the lift rides from the panel's floor
/// to that one; nothing on the floor the lift is on).
void add(RuleBook& book);

}  // namespace LiftRules
