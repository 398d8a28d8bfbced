/*
 * Paints the light room from the stored levels and colours. One rule sets each light's opacity;
 * the other does the same, then tints the comparison lights with the target colour and the mix
 * light with the current mixture. Lights that a scene does not have are skipped, so both rules can
 * run on scenes with only some of them.
 */
#include "scenes/office/LightRules.h"

#include <string>

#include "Scene.h"
#include "managers/GameStatus.h"
#include "utils/ColorLightUtil.h"
#include "world/RuleBook.h"

namespace LightRules {

namespace {

// Splits a 0xRRGGBB number into its bytes, always opaque: 0xFF8000 becomes 255, 128, 0 with alpha
// 255.
engine::Color colorOf(int rgb) {
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
            static_cast<std::uint8_t>(rgb & 0xff), 255};
}

void tint(const Scene& scene, const char* child, int rgb) {
    if (engine::DisplayObject* object = scene.getDisplayItem(child)) object->setTint(colorOf(rgb));
}

void showLightLevels(Scene& scene, engine::DisplayObject*) {
    ColorLightUtil::Levels levels = ColorLightUtil::levels();
    for (std::size_t channel = 0; channel < levels.size(); ++channel) {
        std::string name = std::string(ColorLightUtil::CHANNELS[channel]) + "light";
        if (engine::DisplayObject* light = scene.getDisplayItem(name))
            light->setAlpha(static_cast<float>(levels[channel]));
    }
}

// The check light blinks by itself until the mixture matches; then it rests on its first frame.
void compareLights(Scene& scene, engine::DisplayObject* tapped) {
    showLightLevels(scene, tapped);
    GameStatus& status = GameStatus::getInstance();
    // The saved number is a double, and the cast makes it an integer for the bit shifts in colorOf
    // and the exact comparison below.
    int target = static_cast<int>(status.number("compareColor"));
    tint(scene, "comparelight", target);
    tint(scene, "checklight", target);
    int mixture = ColorLightUtil::getRGBColor();
    // The mixture is recorded even when it does not match the target.
    status.set("rgbColor", mixture);
    if (mixture == target) {
        if (engine::Clip* check = scene.getItem("checklight")) check->gotoAndStop(1);
    }
    tint(scene, "mixlight", mixture);
}

}  // namespace

void add(RuleBook& book) {
    book.add("showLightLevels", showLightLevels);
    book.add("compareLights", compareLights);
}

}  // namespace LightRules
