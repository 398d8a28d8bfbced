#pragma once

#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "world/WorldRows.h"

namespace engine {
class AssetLibrary;
struct ClipDefinition;
}  // namespace engine
class RuleBook;
class World;

/// Checks every row of the world description without playing: each hotspot against its clip,
/// each label against the clips that play it, each target against the registry, each key, item,
/// movie id, field and rule against what the game knows. Returns one line per fault, saying
/// where the row stands and what is wrong; no faults means the world and its data agree.
class WorldCheck {
public:
    struct Inputs {
        const World& world;
        const engine::AssetLibrary& library;
        /// The joined text documents' root element ("main").
        pugi::xml_node texts;
        const RuleBook& rules;
        /// Scene classes written in C++ (registered beside the world's rows).
        std::vector<std::string_view> sceneClasses;
        /// Music track ids a cutscene may cross to.
        std::vector<std::string_view> tracks;
    };

    static std::vector<std::string> run(const Inputs& inputs);

private:
    explicit WorldCheck(const Inputs& inputs) : in_(inputs) {}
    void checkPlace(const PlaceRow& place);
    void checkCutscene(const CutsceneRow& cutscene);
    void checkItemRow(const ItemRow& row);
    void checkItem(const std::string& item, const RowPlace& where);
    /// The place row whose scene id this is, if any.
    const PlaceRow* placeWithSceneId(std::string_view sceneId) const;
    void checkHotspot(const PlaceRow& place, const engine::ClipDefinition* bg, const HotspotRow& row);
    void checkReaction(const Reaction& reaction, const engine::ClipDefinition* leavingClip);
    void checkAction(const Action& action, const engine::ClipDefinition* leavingClip);
    void checkCondition(const Condition& condition, const RowPlace& where);
    void checkGo(const GoTo& go, const RowPlace& where, const engine::ClipDefinition* leavingClip);
    void checkChildFrame(const engine::ClipDefinition& sceneClip, const std::string& name,
                         const std::string& frame, const RowPlace& where);
    void checkChild(const engine::ClipDefinition& sceneClip, const std::string& name,
                    const RowPlace& where);
    void checkMusic(const std::string& music, const RowPlace& where);
    void checkLibraryScenes();
    void checkText(pugi::xml_node entry, const std::string& what, const RowPlace& where);
    bool registered(std::string_view id) const;
    std::string clipOf(std::string_view id) const;
    const engine::ClipDefinition* clip(std::string_view className) const;
    void fault(const RowPlace& where, const std::string& what);

    const Inputs& in_;
    std::vector<std::string> faults_;
    std::set<std::string, std::less<>> usedClips_;
};
