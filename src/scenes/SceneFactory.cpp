#include "scenes/SceneFactory.h"

#include <array>
#include <type_traits>

#include "movies/Movie.h"
#include "movies/house/DogShowMovie.h"
#include "scenes/LoadScene.h"
#include "scenes/Map.h"
#include "scenes/PlayableScene.h"
#include "scenes/StartScene.h"
#include "scenes/house/House01.h"
#include "scenes/house/House02.h"
#include "scenes/house/House03.h"

namespace {

using Maker = std::shared_ptr<Scene> (*)(const std::string& roomId);

template <typename T>
std::shared_ptr<Scene> make(const std::string& roomId) {
    if constexpr (std::is_constructible_v<T, std::string>) {
        return std::make_shared<T>(roomId);
    } else {
        return std::make_shared<T>();
    }
}

struct Entry {
    std::string_view name;
    Maker maker;
    bool placeOrCutscene;
};

template <typename T>
constexpr Entry entry(std::string_view name) {
    return {name, &make<T>, std::is_base_of_v<PlayableScene, T> || std::is_base_of_v<Movie, T>};
}

constexpr std::array catalog{
    entry<LoadScene>("LoadScene"),
    entry<StartScene>("StartScene"),
    entry<House01>("House01"),
    entry<House02>("House02"),
    entry<House03>("House03"),
    entry<DogShowMovie>("DogShowMovie"),
    entry<Map>("Map"),
};

const Entry* find(std::string_view className) {
    for (const Entry& e : catalog) {
        if (e.name == className) return &e;
    }
    return nullptr;
}

}  // namespace

bool SceneFactory::exists(std::string_view className) { return find(className) != nullptr; }

bool SceneFactory::isPlaceOrCutscene(std::string_view className) {
    const Entry* e = find(className);
    return e && e->placeOrCutscene;
}

std::shared_ptr<Scene> SceneFactory::create(std::string_view className, const std::string& roomId) {
    const Entry* e = find(className);
    return e ? e->maker(roomId) : nullptr;
}
