#include "scenes/house/House01.h"

#include "scenes/Map.h"
#include "scenes/house/House02.h"

House01::House01() { initScene("House01", createClip("AssetHouse01")); }

void House01::initButtons() {
    PlayableScene::initButtons();
    initItem("mapBtn", [this] { switchTo(std::make_shared<Map>("house"), "1", "1"); });
    initItem("door1Btn", [this] { go<House02>("2", "1"); });
    // The dog house and the hall beyond (btn01, btn02) join with their scenes.
}
