#include "scenes/house/House02.h"

#include "scenes/house/House01.h"
#include "scenes/house/House03.h"

House02::House02() { initScene("House02", createClip("AssetHouse02")); }

void House02::initButtons() {
    PlayableScene::initButtons();
    initItem("door1Btn", [this] { go<House01>("1", "2"); });
    initItem("btn01", [this] { go<House03>("2", "1"); });
    // The storeroom door, the dog, the stone and the way past the dog (door2Btn, dog, stone,
    // btn02) depend on the game state and join with it.
}
