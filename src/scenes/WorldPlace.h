#pragma once

#include <memory>
#include <string>

#include "scenes/PlayableScene.h"

class World;
struct PlaceRow;

/// A place written as rows of the world description: its clip, its hotspots and what happens
/// when its entry ends all come from its row.
class WorldPlace : public PlayableScene {
public:
    WorldPlace(std::shared_ptr<const World> world, const PlaceRow& row, std::string roomId);

protected:
    void initButtons() override;
    void introFinished() override;

private:
    std::shared_ptr<const World> world_;
    const PlaceRow& row_;
};
