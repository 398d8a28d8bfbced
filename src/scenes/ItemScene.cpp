/*
 * Wires the back hotspot to the virtual sceneBackHandler, so a subclass only says where it leads.
 */
#include "scenes/ItemScene.h"

void ItemScene::initButtons() {
    PlayableScene::initButtons();
    initItem("backBtn", [this] { sceneBackHandler(); });
}
