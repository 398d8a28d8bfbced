#pragma once

#include "scenes/PlayableScene.h"

/// A close-up of one object, left by its back hotspot "backBtn".
class ItemScene : public PlayableScene {
public:
    using PlayableScene::PlayableScene;

protected:
    void initButtons() override;
    /// Every close-up switches back to the place it belongs to.
    virtual void sceneBackHandler() {}
};
