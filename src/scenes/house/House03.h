/*
 * A playable scene whose one button leads back to House02.
 */
#pragma once

#include "scenes/PlayableScene.h"

class House03 : public PlayableScene {
public:
    House03();

protected:
    void initButtons() override;
};
