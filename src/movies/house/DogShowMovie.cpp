/*
 * Plays the dog's clip and, once it is over, sets isDogShown before House02 is constructed, so
 * that scene can already read the flag.
 */
#include "movies/house/DogShowMovie.h"

#include "managers/GameStatus.h"
#include "managers/SceneManager.h"
#include "scenes/house/House02.h"

DogShowMovie::DogShowMovie() : Movie("dog_show") {
    initScene("DogShowMovie", createClip("AssetDogShowMovie"));
}

void DogShowMovie::next() {
    Movie::next();
    GameStatus::getInstance().set("isDogShown", true);
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::make_shared<House02>(), "",
                                            "4");
}
