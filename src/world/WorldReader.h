#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LineIndex.h"
#include "world/WorldRows.h"

/// Reads one file of the world description strictly: every unknown element or attribute, every
/// malformed condition, id list or action is a fault that names the file and the line.
class WorldReader {
public:
    WorldReader(std::string_view text, std::string fileName);

    std::vector<PlaceRow> places;
    std::vector<CutsceneRow> cutscenes;
    std::vector<ItemRow> itemRows;
    std::vector<std::string> faults;

private:
    void readRoot(pugi::xml_node root);
    void readPlace(pugi::xml_node node, PlaceRow::Kind kind);
    void readCutscene(pugi::xml_node node);
    void readItemRow(pugi::xml_node node, ItemRow::Kind kind);
    HotspotRow readHotspot(pugi::xml_node node);
    /// Reads an element that acts: either action attributes, or when/else children.
    Reaction readReaction(pugi::xml_node node);
    /// Reads a <built>: an action with an optional test, or branches.
    Reaction readBuilt(pugi::xml_node node);
    CueRow readCue(pugi::xml_node node);
    Action readAction(pugi::xml_node node);
    Condition readCondition(pugi::xml_node node, const char* attribute);
    std::vector<std::string> readIds(pugi::xml_node node, const char* attribute);
    void checkAttributes(pugi::xml_node node, const std::vector<std::string_view>& allowed);
    std::string required(pugi::xml_node node, const char* attribute);
    RowPlace placeOf(pugi::xml_node node) const;
    void fault(pugi::xml_node node, const std::string& what);

    std::string file_;
    engine::LineIndex lines_;
};
