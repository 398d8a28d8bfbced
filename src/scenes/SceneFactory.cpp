#include "scenes/SceneFactory.h"

#include <array>
#include <type_traits>

#include "movies/general/ScoreListMovie.h"
#include "movies/general/SubmitMovie.h"
#include "movies/house/DogShowMovie.h"
#include "scenes/LoadScene.h"
#include "scenes/Map.h"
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
};

constexpr std::array catalog{
    Entry{"LoadScene", &make<LoadScene>},
    Entry{"StartScene", &make<StartScene>},
    Entry{"House01", &make<House01>},
    Entry{"House02", &make<House02>},
    Entry{"House03", &make<House03>},
    Entry{"DogShowMovie", &make<DogShowMovie>},
    Entry{"Map", &make<Map>},
    Entry{"ScoreListMovie", &make<ScoreListMovie>},
    Entry{"SubmitMovie", &make<SubmitMovie>},
};

const Entry* find(std::string_view className) {
    for (const Entry& e : catalog) {
        if (e.name == className) return &e;
    }
    return nullptr;
}

}  // namespace

bool SceneFactory::exists(std::string_view className) { return find(className) != nullptr; }

std::shared_ptr<Scene> SceneFactory::create(std::string_view className, const std::string& roomId) {
    const Entry* e = find(className);
    return e ? e->maker(roomId) : nullptr;
}
