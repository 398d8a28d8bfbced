#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "managers/GameValue.h"
#include "utils/SingleInstance.h"

/// The one record of a game's progress. The transient part lives for the run only; the progress
/// part is an open set of named values, saved as a whole by the saved game, in the order in
/// which the record set them up (names first seen later are appended).
class GameStatus {
public:
    static GameStatus& getInstance();
    static void reset();

    // Transient part: never saved.
    /// A game is in progress, so every scene switch saves it.
    bool isGameStated = false;
    /// "cn" or "en".
    std::string language = "cn";
    /// Whether the device has a finger touch screen; a yes is remembered, a no asked again.
    bool isTouch();
    /// Keeps the score service's notice: a node with one child per language code.
    void setInfo(pugi::xml_node node);
    /// The notice in the current language, as styled HTML; "" when there is none.
    std::string info() const;

    // Progress part: saved.
    const GameValue* get(std::string_view name) const;
    void set(std::string_view name, GameValue value);
    bool has(std::string_view name) const { return get(name) != nullptr; }
    /// Typed reads; a missing name reads as false, 0 or "".
    bool flag(std::string_view name) const;
    double number(std::string_view name) const;
    std::string text(std::string_view name) const;
    const std::vector<std::pair<std::string, GameValue>>& progress() const { return progress_; }

    /// Draws this game's order of the medicines: a uniformly random order of all the names.
    void initMedicine(const std::vector<std::string>& names);

private:
    friend class SingleInstance<GameStatus>;
    GameStatus();
    void setUpProgress();
    void drawCodes();
    void drawTargetColour();

    std::vector<std::pair<std::string, GameValue>> progress_;
    bool touchSeen_ = false;
    pugi::xml_document info_;
};
