#pragma once

class RuleBook;

/// The light room's pictures: each channel's light shines at its level, and the comparison
/// shows the target colour beside the mixture of the lights.
namespace LightRules {

/// Registers showLightLevels (each light's opacity is its channel's level) and compareLights
/// (the comparison close-up, which also records the mixture as `rgbColor`).
void add(RuleBook& book);

}  // namespace LightRules
