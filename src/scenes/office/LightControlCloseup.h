#pragma once

#include <memory>
#include <string>

#include "scenes/WorldCloseup.h"

/// The control box of the light room. Each channel's control ("controlred", "controlgreen",
/// "controlblue") steps its level down ("leftbtn") or up ("rightbtn") by a quarter within 0 to 1,
/// whether or not its glass is in its slot, and its five-frame "bar" shows the level. After every
/// tap, also one that changed nothing, the lights' colour is mixed again; a match opens the
/// chamber once.
class LightControlCloseup : public WorldCloseup {
public:
    LightControlCloseup(std::shared_ptr<const World> world, const PlaceRow& row, std::string roomId);

private:
    void step(std::size_t channel, double by);
    void showBar(std::size_t channel);

    engine::Container* controls_[3] = {};
};
