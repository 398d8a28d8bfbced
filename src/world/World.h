#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "world/WorldRows.h"

/// The world description: every place, close-up and cutscene written as rows (world/*.xml,
/// format in world/README.md). Read once at start-up; read-only afterwards.
class World {
public:
    /// Reads every *.xml of `dir` in the order of their names. Any fault fails the whole load;
    /// the Error holds one line per fault ("file:line: what"), all faults of all files.
    static engine::Result<World> load(const std::filesystem::path& dir);
    /// For the running game: a file with faults is reported line by line through `report` and
    /// left out as a whole; the others are used.
    static World loadOrReport(const std::filesystem::path& dir,
                              const std::function<void(const std::string&)>& report);
    /// Reads one document given as text (tests write small worlds inline).
    static engine::Result<World> fromText(std::string_view text, std::string fileName = "world");

    const PlaceRow* place(std::string_view id) const;
    const CutsceneRow* cutscene(std::string_view id) const;
    bool has(std::string_view id) const { return place(id) || cutscene(id); }
    const std::map<std::string, PlaceRow, std::less<>>& places() const { return places_; }
    const std::map<std::string, CutsceneRow, std::less<>>& cutscenes() const { return cutscenes_; }
    /// The item rules, in the order in which they are tried.
    const std::vector<ItemRow>& itemRows() const { return itemRows_; }
    /// The first item rule of that kind that fits the item, the scene id and its test.
    const ItemRow* findItemRow(ItemRow::Kind kind, std::string_view item, std::string_view sceneId,
                               const ConditionContext& context) const;

private:
    /// Reads one file's text into this world; returns the file's faults (nothing added then).
    std::vector<std::string> read(std::string_view text, const std::string& fileName);
    static std::vector<std::filesystem::path> files(const std::filesystem::path& dir,
                                                    std::vector<std::string>& faults);

    std::map<std::string, PlaceRow, std::less<>> places_;
    std::map<std::string, CutsceneRow, std::less<>> cutscenes_;
    std::vector<ItemRow> itemRows_;
};
