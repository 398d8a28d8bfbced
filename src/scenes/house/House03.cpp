#include "scenes/house/House03.h"

#include "scenes/house/House02.h"

House03::House03() { initScene("House03", createClip("AssetHouse03")); }

void House03::initButtons() {
    PlayableScene::initButtons();
    initItem("btn01", [this] { go<House02>("1", "2"); });
    // The doors to House04 and House11 (doorBtn02, doorBtn01) join with those scenes.
}
