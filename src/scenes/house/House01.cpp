#include "scenes/house/House01.h"

#include "scenes/house/House02.h"

House01::House01() { initScene("House01", createClip("AssetHouse01")); }

void House01::initButtons() {
    PlayableScene::initButtons();
    initItem("door1Btn", [this] { go<House02>("2", "1"); });
    // The map, the dog house and the hall beyond (mapBtn, btn01, btn02) join with their scenes.
}
