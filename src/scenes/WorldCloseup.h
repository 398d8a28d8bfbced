#pragma once

#include <memory>
#include <string>

#include "scenes/ItemScene.h"

class World;
struct PlaceRow;

/// A close-up (or the map) written as rows of the world description; its back button does what
/// the row of "backBtn" says.
class WorldCloseup : public ItemScene {
public:
    WorldCloseup(std::shared_ptr<const World> world, const PlaceRow& row, std::string roomId);

protected:
    void initButtons() override;
    void introFinished() override;
    void sceneBackHandler() override;

private:
    std::shared_ptr<const World> world_;
    const PlaceRow& row_;
};
