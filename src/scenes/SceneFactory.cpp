/*
 * Turns a class name into a new scene. The compiled catalog is asked first, then the places of the
 * installed world, then its cutscenes, and null means the name is unknown to all three. World rows
 * get a generic scene class unless their id is listed with a class of its own. The installed world
 * and its rules live in one static state shared by all the static methods, so installWorld has to
 * run before names from the world can be found.
 */
#include "scenes/SceneFactory.h"

#include <array>
#include <type_traits>

#include "movies/Movie.h"
#include "movies/WorldCutscene.h"
#include "movies/general/CreditsMovie.h"
#include "movies/general/ScoreListMovie.h"
#include "movies/general/SubmitMovie.h"
#include "movies/office/LiftMovingMovie.h"
#include "scenes/LoadScene.h"
#include "scenes/PlayableScene.h"
#include "scenes/StartScene.h"
#include "scenes/WorldCloseup.h"
#include "scenes/WorldPlace.h"
#include "scenes/office/CodeBoxCloseup.h"
#include "scenes/office/KeypadCloseup.h"
#include "scenes/office/LightControlCloseup.h"
#include "world/RuleBook.h"
#include "world/World.h"

namespace {

using Maker = std::shared_ptr<Scene> (*)(const std::string& roomId);

// Chooses the constructor at compile time: a class that can be built from a string receives the
// room id, and for others, such as LoadScene, the id is dropped without notice.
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

// The flag follows from the base class, so a new catalog entry needs no second list. LoadScene and
// StartScene derive straight from Scene and get false, which keeps saved games from continuing
// into them.
template <typename T>
constexpr Entry entry(std::string_view name) {
    return {name, &make<T>, std::is_base_of_v<PlayableScene, T> || std::is_base_of_v<Movie, T>};
}

// The screens whose rules no row can say.
constexpr std::array catalog{
    entry<LoadScene>("LoadScene"),
    entry<StartScene>("StartScene"),
    entry<ScoreListMovie>("ScoreListMovie"),
    entry<SubmitMovie>("SubmitMovie"),
    entry<CreditsMovie>("CreditsMovie"),
};

// Rows of the world whose rules need a class of their own: the row still says what the scene
// shows and where it leads, the class adds what no row can say.
template <typename Row>
struct RowEntry {
    std::string_view id;
    std::shared_ptr<Scene> (*maker)(std::shared_ptr<const World>, const Row&, const std::string&);
};

// The scene receives the shared world along with the row, because the row is only a reference into
// that world and needs an owner as long as the scene lives.
template <typename T, typename Row>
std::shared_ptr<Scene> makeOnRow(std::shared_ptr<const World> world, const Row& row,
                                 const std::string& roomId) {
    return std::make_shared<T>(std::move(world), row, roomId);
}

// Close-ups only: a world that writes one of these ids as a plain place (a test's stand-in) gets
// the plain scene.
constexpr std::array closeupClasses{
    RowEntry<PlaceRow>{"Office06_0", &makeOnRow<KeypadCloseup, PlaceRow>},
    RowEntry<PlaceRow>{"Office09_1", &makeOnRow<LightControlCloseup, PlaceRow>},
    RowEntry<PlaceRow>{"Office10_0", &makeOnRow<CodeBoxCloseup, PlaceRow>},
};

constexpr std::array cutsceneClasses{
    RowEntry<CutsceneRow>{"LiftMovingMovie", &makeOnRow<LiftMovingMovie, CutsceneRow>},
};

// Gives a null function pointer when no class is listed for the id; create takes that as the sign
// to use the generic scene.
template <typename Row, std::size_t N>
auto rowMaker(const std::array<RowEntry<Row>, N>& classes, std::string_view id) {
    for (const auto& e : classes) {
        if (e.id == id) return e.maker;
    }
    return decltype(classes[0].maker){};
}

const Entry* find(std::string_view className) {
    for (const Entry& e : catalog) {
        if (e.name == className) return &e;
    }
    return nullptr;
}

struct Installed {
    // Starts as an empty world rather than null, so lookups before installation, or after
    // uninstallWorld, simply find nothing.
    std::shared_ptr<const World> world = std::make_shared<World>();
    RuleBook rules;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// files are initialised.
Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

bool SceneFactory::exists(std::string_view className) {
    return find(className) != nullptr || installed().world->has(className);
}

bool SceneFactory::isPlaceOrCutscene(std::string_view className) {
    if (const Entry* e = find(className)) return e->placeOrCutscene;
    // Every row of the world is a place, a close-up or a cutscene.
    return installed().world->has(className);
}

// The catalog wins over the world: a row called "StartScene" would never be reached. For a
// close-up row, "Office06_0" gives KeypadCloseup, while an id missing from closeupClasses gives
// WorldCloseup.
std::shared_ptr<Scene> SceneFactory::create(std::string_view className, const std::string& roomId) {
    if (const Entry* e = find(className)) return e->maker(roomId);
    const auto& world = installed().world;
    if (const PlaceRow* place = world->place(className)) {
        // Comes before the class lookup, so the kind of the row decides first and the id second.
        if (place->kind != PlaceRow::Kind::Closeup) return std::make_shared<WorldPlace>(world, *place, roomId);
        if (auto maker = rowMaker(closeupClasses, className)) return maker(world, *place, roomId);
        return std::make_shared<WorldCloseup>(world, *place, roomId);
    }
    if (const CutsceneRow* cutscene = world->cutscene(className)) {
        if (auto maker = rowMaker(cutsceneClasses, className)) return maker(world, *cutscene, roomId);
        return std::make_shared<WorldCutscene>(world, *cutscene, roomId);
    }
    return nullptr;
}

// The world must not be null, as the lookups use it unchecked. Scenes already built on the old
// world hold their own share of it, but a reference obtained from world() does not keep it alive,
// and one from rules() now sees the new rules.
void SceneFactory::installWorld(std::shared_ptr<const World> world, RuleBook rules) {
    installed().world = std::move(world);
    installed().rules = std::move(rules);
}

void SceneFactory::uninstallWorld() { installed() = Installed{}; }

const World& SceneFactory::world() { return *installed().world; }

const RuleBook& SceneFactory::rules() { return installed().rules; }

// Names of the catalog only; rows of the installed world are not included. The views point at
// string literals and stay valid.
std::vector<std::string_view> SceneFactory::classNames() {
    std::vector<std::string_view> names;
    for (const Entry& e : catalog) names.push_back(e.name);
    return names;
}
