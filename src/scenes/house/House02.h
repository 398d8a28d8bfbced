/*
 * A playable scene that adds a stone and a dog to tap.
 */
#pragma once

#include "scenes/PlayableScene.h"

class House02 : public PlayableScene {
public:
    House02();

protected:
    void initButtons() override;

private:
    void takeStone();
    void dogTapped();
};
