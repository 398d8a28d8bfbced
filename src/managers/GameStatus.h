#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "managers/FieldType.h"
#include "managers/GameValue.h"
#include "utils/SingleInstance.h"

/// The one record of a game's progress. The transient part lives for the run only; the progress
/// part is an open set of named values, saved as a whole by the saved game, in the order in
/// which the record set them up (names first seen later are appended).
///
/// Every field the game knows, transient or saved, is a row of one field table (GameStatus.cpp)
/// with its type. In code, a name that is not in the table, or a value or read of another type,
/// is a programmer's mistake: it is reported on stderr with how to fix it, and the program
/// aborts at once. Only the saved-game reader brings in names the table does not know
/// (`keepUnknown`), which are kept and saved again.
class GameStatus {
public:
    static GameStatus& getInstance();
    static void reset();

    /// The type of a known field, transient fields included; none for a name the game does not
    /// know. Data that names fields checks its names and values against this.
    static std::optional<FieldType> fieldType(std::string_view name);
    /// Whether the name is a field of the transient part (never saved; kept in the members).
    static bool isTransient(std::string_view name);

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
    /// A saved field's value, or null while it is absent (the scene fields before the first
    /// switch, `rgbColor` before the first mixing).
    const GameValue* get(std::string_view name) const;
    /// Sets a saved field; the value must be of the field's type.
    void set(std::string_view name, GameValue value);
    bool has(std::string_view name) const { return get(name) != nullptr; }
    /// Typed reads of saved fields of that type; an absent field reads as false, 0 or "".
    bool flag(std::string_view name) const;
    double number(std::string_view name) const;
    std::string text(std::string_view name) const;

    /// Any saved value by name, those kept from a saved game included; null if there is none.
    /// For the saved game and the automation driver, which handle names they do not know.
    const GameValue* find(std::string_view name) const;
    /// Keeps a value under a name the field table does not know, as the saved-game reader does
    /// with names brought by a saved game; it is saved again.
    void keepUnknown(std::string_view name, GameValue value);
    const std::vector<std::pair<std::string, GameValue>>& progress() const { return progress_; }

    /// Draws this game's order of the medicines: a uniformly random order of all the names.
    void initMedicine(const std::vector<std::string>& names);

private:
    friend class SingleInstance<GameStatus>;
    GameStatus();
    void setUpProgress();
    void drawCodes();
    void drawTargetColour();
    /// The value of a saved field of that type, or null while absent; aborts on a wrong name.
    const GameValue* typed(std::string_view name, FieldType type, const char* reader) const;
    void store(std::string_view name, GameValue value);

    std::vector<std::pair<std::string, GameValue>> progress_;
    bool touchSeen_ = false;
    pugi::xml_document info_;
};
