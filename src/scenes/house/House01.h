/*
 * A playable scene whose buttons lead to the map and to House02.
 */
#pragma once

#include "scenes/PlayableScene.h"

class House01 : public PlayableScene {
public:
    House01();

protected:
    void initButtons() override;
};
