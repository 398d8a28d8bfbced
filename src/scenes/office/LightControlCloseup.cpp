/*
 * Lets the player set the three light levels with a pair of buttons each. The levels are kept by
 * ColorLightUtil and not here, so step reads them, changes one and writes them back before the
 * bar, the mixed colour and the match are worked out. One channel index selects the control, the
 * name and the level alike.
 */
#include "scenes/office/LightControlCloseup.h"

#include <algorithm>
#include <cmath>

#include "managers/GameStatus.h"
#include "utils/ColorLightUtil.h"
#include "world/ReactionRunner.h"

LightControlCloseup::LightControlCloseup(std::shared_ptr<const World> world, const PlaceRow& row,
                                         std::string roomId)
    : WorldCloseup(std::move(world), row, std::move(roomId)) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        engine::DisplayObject* control =
            getDisplayItem("control" + std::string(ColorLightUtil::CHANNELS[channel]));
        controls_[channel] = control ? control->asContainer() : nullptr;
        // A channel without its control is skipped, and showBar later accepts the null entry.
        if (!controls_[channel]) continue;
        if (engine::DisplayObject* left = controls_[channel]->childByName("leftbtn"))
            listen(*left, [this, channel] { step(channel, -ColorLightUtil::STEP); });
        if (engine::DisplayObject* right = controls_[channel]->childByName("rightbtn"))
            listen(*right, [this, channel] { step(channel, ColorLightUtil::STEP); });
        showBar(channel);
    }
}

void LightControlCloseup::step(std::size_t channel, double by) {
    ColorLightUtil::Levels levels = ColorLightUtil::levels();
    // At 1 a further step up stays at 1, and at 0 a step down stays at 0.
    levels[channel] = std::clamp(levels[channel] + by, 0.0, 1.0);
    // This must come before showBar, which reads the stored levels again and not this local copy.
    ColorLightUtil::setLevels(levels);
    showBar(channel);
    GameStatus& status = GameStatus::getInstance();
    status.set("rgbColor", ColorLightUtil::getRGBColor());
    // The flag keeps the movie from starting again when a match is found after the chamber has
    // opened.
    if (ColorLightUtil::checkLights() && !status.flag("isLightChamberOpen"))
        ReactionRunner::go(*this, {"LightChamberMovie", "1", "", ""});
}

// Frame level × 4 + 1: 1 for a dark channel, 5 for a full one.
void LightControlCloseup::showBar(std::size_t channel) {
    engine::Clip* bar = controls_[channel] ? controls_[channel]->childAs<engine::Clip>("bar") : nullptr;
    if (!bar) return;
    double level = ColorLightUtil::levels()[channel];
    // Level 0.75 is three steps and gives frame 4; rounding keeps a slightly inexact quotient from
    // being cut down to the frame below.
    bar->gotoAndStop(static_cast<int>(std::lround(level / ColorLightUtil::STEP)) + 1);
}
