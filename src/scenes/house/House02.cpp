/*
 * Builds the scene with the flame stone and the dog, and decides from the saved flags which of its
 * items are in play. The conditions are worked out while initButtons runs; the tap handlers then
 * change the flags or leave the scene. Until isDogShown is set, a tap on the dog starts its movie,
 * and afterwards it gives a subtitle.
 */
#include "scenes/house/House02.h"

#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/TextContentManager.h"
#include "movies/house/DogShowMovie.h"
#include "scenes/house/House01.h"
#include "scenes/house/House03.h"

House02::House02() { initScene("House02", createClip("AssetHouse02")); }

void House02::initButtons() {
    PlayableScene::initButtons();
    const GameStatus& status = GameStatus::getInstance();
    initItem("door1Btn", [this] { go<House01>("1", "2"); });
    initItem("btn01", [this] { go<House03>("2", "1"); });
    // The storeroom (door2Btn) and the way past the dog (btn02) lead to scenes still to come.
    initItem("btn02", {}, status.flag("isDogStep1"));
    initItem(
        "stone", [this] { takeStone(); },
        status.flag("isFlameStoneShown") && !status.flag("isFlameStone"));
    initItem(
        "dog", [this] { dogTapped(); }, !status.flag("isDogStep1"));
}

void House02::takeStone() {
    // The stone's condition was worked out in initButtons, so the picture has to be hidden here;
    // isFlameStone keeps it away at the next build.
    if (engine::DisplayObject* stone = getDisplayItem("stone")) stone->setVisible(false);
    GameStatus& status = GameStatus::getInstance();
    status.set("isFlameStone", true);
    status.set("countFireStone", true);
    ItemManager::getInstance().newItem("fire_stone");
}

void House02::dogTapped() {
    if (GameStatus::getInstance().flag("isDogShown")) {
        TextContentManager::getInstance().updateDiaSubtitle("dog1");
    } else {
        go<DogShowMovie>("4", "");
    }
}
