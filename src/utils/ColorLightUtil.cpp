/*
 * Turns the three stored light levels into one packed colour and checks it against the target.
 * getRGBColor reads the levels afresh from GameStatus and darkens each channel whose glass is not
 * set before packing, while checkLights compares two colours already stored there, so a changed
 * level counts only once rgbColor has been stored again.
 */
#include "utils/ColorLightUtil.h"

#include <cmath>
#include <string>

#include "managers/GameStatus.h"

int ColorLightUtil::getColor(const Levels& levels) {
    int packed = 0;
    // Shifts the earlier channels up by eight bits: levels 1, 0.5 and 0 become 255, 128 and 0,
    // giving 0xFF8000.
    for (double level : levels) packed = packed * 256 + static_cast<int>(std::floor(255 * level + 0.5));
    return packed;
}

ColorLightUtil::Levels ColorLightUtil::levels() {
    Levels out{};
    const GameValue* stored = GameStatus::getInstance().get("rgbColorAlphas");
    if (!stored) return out;
    GameValue::List list = stored->list();
    for (std::size_t i = 0; i < out.size() && i < list.size(); ++i) out[i] = list[i].number();
    return out;
}

void ColorLightUtil::setLevels(const Levels& levels) {
    GameValue::List list;
    for (double level : levels) list.emplace_back(level);
    GameStatus::getInstance().set("rgbColorAlphas", std::move(list));
}

bool ColorLightUtil::glassSet(std::size_t channel) {
    std::string name(CHANNELS[channel]);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return GameStatus::getInstance().flag("is" + name + "GlassSet");
}

int ColorLightUtil::getRGBColor() {
    Levels shining = levels();
    for (std::size_t channel = 0; channel < shining.size(); ++channel) {
        if (!glassSet(channel)) shining[channel] = 0;
    }
    return getColor(shining);
}

bool ColorLightUtil::checkLights() {
    const GameStatus& status = GameStatus::getInstance();
    // Without a stored rgbColor the check fails, whatever compareColor holds.
    return status.get("rgbColor") && status.number("compareColor") == status.number("rgbColor");
}
