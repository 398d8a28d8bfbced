#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "managers/SavedGame.h"

/// The saved game, the first-launch and extra markers, and the play-time clock, kept in the
/// device's named stores. Class-level operations only.
class SaveAndLoadManager {
public:
    static constexpr std::string_view SO_NAME = "corvane2";
    static constexpr std::string_view SO_INSTALL = "INSTALL";
    static constexpr std::string_view SO_EXTRA = "EXTRA";
    static constexpr std::string_view SAVE_KEY = "savedata";

    /// No saved game: the store holds none, an empty one, or "undefined".
    static bool isFirstTime();
    /// Whether the app was launched on this device before; the first time writes the marker.
    static bool checkInstall();
    static void checkExtra();
    static bool isExtraMode() { return extraMode_; }

    /// Writes the progress part of the game state and the item list, and flushes the store.
    static void saveGame();
    /// Applies the saved game over the current record; false if the store holds no saved game.
    static bool loadGame();
    /// The saved-game text of the current state and items.
    static std::string buildSaveText();
    /// Applies a saved-game text; false (and nothing changed) if it has no "&".
    static bool applySaveText(std::string_view text);

    /// Reads a saved-game text without applying it; none if it has no "&". Known fields are read
    /// by their type: a piece whose value is not of that type, or that names a field that is
    /// never saved, is reported on stderr and left out, so the fresh value stays. Other names
    /// are read by the general rules and kept.
    static std::optional<SavedGame> readSaveText(std::string_view text);
    /// The saved game in the store, read as above; none if the store holds none.
    static std::optional<SavedGame> readStoredGame();
    /// Applies what was read over the current record and item list.
    static void applySavedGame(const SavedGame& saved);

    static void startRecordTime();
    static void endRecordTime();
    /// Removes the saved game and marks the extra mode.
    static void reset();

private:
    static std::optional<GameValue> readPiece(std::string_view key, std::string_view value);

    static bool extraMode_;
};
