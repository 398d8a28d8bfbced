/*
 * Turns the game state and item list into one text of "&name=value" pieces, keeps it in a named
 * store, and reads it back. Loading has two steps: the text is first parsed into a SavedGame,
 * which changes nothing, and only then applied to GameStatus and ItemManager. The play-time clock
 * works through GameStatus too, with a start mark and a running total, so a start must come before
 * each end.
 */
#include "managers/SaveAndLoadManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/platform/NamedStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/VirtualClock.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"

bool SaveAndLoadManager::extraMode_ = false;

namespace {

engine::NamedStore& store(std::string_view name) { return engine::Platform::get().store(name); }

// Returns at least one part and keeps empty ones: "&a=1" split at '&' gives "" and "a=1". The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t next = text.find(at, start);
        parts.push_back(text.substr(
            start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) return parts;
        start = next + 1;
    }
}

// The application clock in whole milliseconds, as the platform reports it.
double appClockMs() { return std::floor(engine::Platform::get().clock().millis()); }

}  // namespace

bool SaveAndLoadManager::isFirstTime() {
    std::optional<std::string> saved = store(SO_NAME).get(SAVE_KEY);
    return !saved || saved->empty() || *saved == "undefined";
}

bool SaveAndLoadManager::checkInstall() {
    engine::NamedStore& s = store(SO_INSTALL);
    // A missing entry is an empty optional, which compares unequal, so a first launch falls
    // through and writes the marker.
    if (s.get(SO_INSTALL) == std::optional<std::string>("INSTALL")) return true;
    s.set(SO_INSTALL, "INSTALL");
    s.flush();
    return false;
}

void SaveAndLoadManager::checkExtra() {
    store(SO_EXTRA);
    extraMode_ = false;
}

// Every piece starts with '&', for example "&x=1&items=b,a". The items piece is written even when
// nothing is held, so the text has an "&" in any state and readSaveText accepts it.
std::string SaveAndLoadManager::buildSaveText() {
    std::string text;
    for (const auto& [name, value] : GameStatus::getInstance().progress()) {
        text += '&';
        text += name;
        text += '=';
        text += value.written();
    }
    text += "&items=";
    const auto& items = ItemManager::getInstance().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += ',';
        text += items[i];
    }
    return text;
}

void SaveAndLoadManager::saveGame() {
    engine::NamedStore& s = store(SO_NAME);
    s.set(SAVE_KEY, buildSaveText());
    // A failed write keeps the previous save; the store says so on the console.
    s.flush();
}

std::optional<SavedGame> SaveAndLoadManager::readSaveText(std::string_view text) {
    std::vector<std::string_view> pieces = split(text, '&');
    if (pieces.size() <= 1) return std::nullopt;
    SavedGame saved;
    for (std::string_view piece : pieces) {
        std::vector<std::string_view> parts = split(piece, '=');
        // This also drops the empty piece in front of the leading '&'.
        if (parts.size() < 2 || parts[0].empty()) continue;  // no key
        std::string_view key = parts[0], value = parts[1];
        if (key == "items") {
            // Splitting an empty value would give one item with an empty id, so the list is left
            // unset instead.
            if (value.empty()) continue;
            std::vector<std::string> items;
            for (std::string_view id : split(value, ',')) items.emplace_back(id);
            saved.items = std::move(items);
            continue;
        }
        if (std::optional<GameValue> read = readPiece(key, value)) {
            saved.values.emplace_back(std::string(key), std::move(*read));
        }
    }
    return saved;
}

std::optional<GameValue> SaveAndLoadManager::readPiece(std::string_view key,
                                                       std::string_view value) {
    std::optional<FieldType> type = GameStatus::fieldType(key);
    // A name GameStatus does not know has no type to check against, so its value is read by the
    // general rules and later kept through keepUnknown.
    if (!type) return GameValue::read(value);
    std::string name(key);
    if (GameStatus::isTransient(key)) {
        std::fprintf(stderr, "saved game: %s is never saved; the piece is left out\n",
                     name.c_str());
        return std::nullopt;
    }
    std::optional<GameValue> read = GameValue::readAs(*type, value);
    if (!read) {
        std::fprintf(stderr, "saved game: %s must be %s, not \"%s\"; the fresh value stays\n",
                     name.c_str(), std::string(describe(*type)).c_str(),
                     std::string(value).c_str());
    }
    return read;
}

std::optional<SavedGame> SaveAndLoadManager::readStoredGame() {
    std::optional<std::string> stored = store(SO_NAME).get(SAVE_KEY);
    return stored ? readSaveText(*stored) : std::nullopt;
}

void SaveAndLoadManager::applySavedGame(const SavedGame& saved) {
    GameStatus& status = GameStatus::getInstance();
    // Values are applied in the order read, so a name that occurs twice ends with its later value,
    // in line with SavedGame::value.
    for (const auto& [name, value] : saved.values) {
        if (GameStatus::fieldType(name)) {
            status.set(name, value);
        } else {
            status.keepUnknown(name, value);
        }
    }
    if (saved.items) ItemManager::getInstance().setItems(*saved.items);
}

bool SaveAndLoadManager::applySaveText(std::string_view text) {
    std::optional<SavedGame> saved = readSaveText(text);
    if (saved) applySavedGame(*saved);
    return saved.has_value();
}

bool SaveAndLoadManager::loadGame() {
    std::optional<SavedGame> saved = readStoredGame();
    if (saved) applySavedGame(*saved);
    return saved.has_value();
}

void SaveAndLoadManager::startRecordTime() {
    GameStatus::getInstance().set("gameStartTime", appClockMs());
}

// Adds the time since the start mark to the total, in whole seconds rounded half up: 12600 ms is
// 12.6 s and adds 13, 12400 ms adds 12. The mark is not moved here, so a second call without a new
// start would count the same span again.
void SaveAndLoadManager::endRecordTime() {
    GameStatus& status = GameStatus::getInstance();
    double seconds = (appClockMs() - status.number("gameStartTime")) / 1000.0;
    status.set("gameTime", status.number("gameTime") + std::floor(seconds + 0.5));
}

void SaveAndLoadManager::reset() {
    // Clears the whole store, not just the save key; the game state and items in memory stay as
    // they are.
    store(SO_NAME).clear();
    store(SO_EXTRA).set("isExtra", "true");
}
