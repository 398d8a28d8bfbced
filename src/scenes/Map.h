#pragma once

#include <string>

#include "scenes/ItemScene.h"

/// The area map: opened from the first scene of an area with that area as its room id, it marks
/// where the player is and travels to the house, the hospital or the office, unless the car is
/// broken; at one point of the story the hospital button leads into the attack instead.
class Map : public ItemScene {
public:
    explicit Map(std::string roomId);

protected:
    void initButtons() override;
    void sceneBackHandler() override;

private:
    void travel(const char* sceneClass, const char* entryId);
    bool carBroken();
    void hospitalTapped();

    std::string room_;
};
