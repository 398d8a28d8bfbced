#include "managers/GameStatus.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

namespace {

double draw() { return engine::Platform::get().random().next(); }

// The progress part as a fresh game has it, in this order.
struct Initial {
    const char* name;
    GameValue value;
};

std::vector<Initial> initialProgress() {
    const GameValue no(false), yes(true);
    return {
        {"isNurseShowUp", no},
        {"isNurseGaveKey", no},
        {"isSeenByNurse", no},
        {"isCoffeeEmpty", no},
        {"isManInToilet", no},
        {"isBoxKey", no},
        {"isBoxOpened", no},
        {"isBrakeOn", yes},
        {"isCheBook", no},
        {"isRemoter", no},
        {"isRemoterUsed", no},
        {"isDoctorRun", no},
        {"isCoat", no},
        {"isWoodDoorFall", no},
        {"isCorvaneTalked", no},
        {"isKeycard", no},
        {"isLamp", no},
        {"isLighter", no},
        {"isMabu", no},
        {"isStoneMan", no},
        {"isDogStep1", no},
        {"isDogShown", no},
        {"isCard", no},
        {"isLiftUnlocked", no},
        {"isLiftKey", no},
        {"isOfficeUnlocked", no},
        {"isOfficeKeyboard", no},
        {"isBlueGlass", no},
        {"isRedGlass", no},
        {"isGreenGlass", no},
        {"isGreenGlassSet", yes},
        {"isRedGlassSet", yes},
        {"isBlueGlassSet", no},
        {"rgbColorAlphas", GameValue::List{1, 1, 1}},
        {"compareColorAlphas", GameValue::List{}},
        {"isLightChamberOpen", no},
        {"isLightStone", no},
        {"isLightStonePicked", no},
        {"isWindStone", no},
        {"isLifeStone", no},
        {"isLifeStoneShown", no},
        {"medicineFeedTimes", 0},
        {"maxFeedTimes", 5},
        {"isTimeStone", no},
        {"isGun", no},
        {"isTimeStonePicked", no},
        {"isFlameStone", no},
        {"isFlameStoneShown", no},
        {"isFlameStoneGenerated", no},
        {"isEvilStone", no},
        {"isNote", no},
        {"isRedGlassOnWall", no},
        {"isBlueGlassOnWall", no},
        {"isGreenGlassOnWall", no},
        {"isGateOpened", no},
        {"isGateOpenning", no},
        {"usedStone", 0},
        {"isPlateOut", no},
        {"isFile", no},
        {"compareColor", 0},
        {"section", 0},
        {"pswdOnCard", ""},
        {"pswdOnFloor", ""},
        {"medicineArray", GameValue::List{}},
        {"isOldGuyShown", no},
        {"isOldGuyShown2", no},
        {"isFolder", no},
        {"isTimeRoomBroken", no},
        {"isOfficeBoxOpened", no},
        {"isAttacked", no},
        {"isCarBroken", no},
        {"isLadderBroken", yes},
        {"isToolcase", no},
        {"isToolcaseFallen", yes},
        {"isTire", no},
        {"isTireCoverOpen", no},
        {"isGreenKey", no},
        {"isLiquid", no},
        {"isDoorDestroyed", no},
        {"isRifle", no},
        {"isShoot", no},
        {"isLadderUseful", no},
        {"isLittleManDone", no},
        {"isWatch", no},
        {"isGreenDoorBroken", no},
        {"gameTime", 0},
        {"gameStartTime", 0},
        {"countLightStone", no},
        {"countLifeStone", no},
        {"countWindStone", no},
        {"countFireStone", no},
        {"countTimeStone", no},
        {"countEvilStone", no},
    };
}

}  // namespace

GameStatus& GameStatus::getInstance() { return SingleInstance<GameStatus>::get(); }

void GameStatus::reset() { SingleInstance<GameStatus>::drop(); }

GameStatus::GameStatus() {
    setUpProgress();
    drawCodes();
    drawTargetColour();
}

void GameStatus::setUpProgress() {
    for (auto& field : initialProgress())
        progress_.emplace_back(field.name, std::move(field.value));
}

void GameStatus::drawCodes() {
    std::string card, floor;
    for (int i = 0; i < 6; ++i) {
        card += static_cast<char>('0' + static_cast<int>(std::floor(draw() * 10)));
        floor += static_cast<char>('0' + static_cast<int>(std::floor(draw() * 7)));
    }
    set("pswdOnCard", card);
    set("pswdOnFloor", floor);
}

void GameStatus::drawTargetColour() {
    static constexpr double levels[] = {0.25, 0.5, 0.75};
    GameValue::List alphas;
    int packed = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // round(r * 2) with halves up: 0 below 0.25, 1 up to 0.75, 2 from 0.75 on.
        double level = levels[static_cast<int>(std::floor(draw() * 2 + 0.5))];
        alphas.emplace_back(level);
        packed = packed * 256 + static_cast<int>(std::floor(255 * level + 0.5));
    }
    set("compareColorAlphas", std::move(alphas));
    set("compareColor", packed);
}

void GameStatus::initMedicine(const std::vector<std::string>& names) {
    std::vector<std::string> left = names;
    GameValue::List order;
    while (!left.empty()) {
        auto pick = static_cast<std::size_t>(std::floor(draw() * static_cast<double>(left.size())));
        order.emplace_back(left[pick]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    set("medicineArray", std::move(order));
}

bool GameStatus::isTouch() {
    if (!touchSeen_) touchSeen_ = engine::Platform::get().hasTouchScreen();
    return touchSeen_;
}

void GameStatus::setInfo(pugi::xml_node node) {
    info_.reset();
    info_.append_copy(node);
}

std::string GameStatus::info() const {
    // The notice is HTML written inside the XML: markup as elements, or one CDATA section.
    std::ostringstream html;
    for (pugi::xml_node part : info_.first_child().child(language.c_str()).children()) {
        if (part.type() == pugi::node_cdata) {
            html << part.value();
        } else {
            part.print(html, "", pugi::format_raw);
        }
    }
    return html.str();
}

const GameValue* GameStatus::get(std::string_view name) const {
    for (const auto& [key, value] : progress_) {
        if (key == name) return &value;
    }
    return nullptr;
}

void GameStatus::set(std::string_view name, GameValue value) {
    for (auto& [key, old] : progress_) {
        if (key == name) {
            old = std::move(value);
            return;
        }
    }
    progress_.emplace_back(std::string(name), std::move(value));
}

bool GameStatus::flag(std::string_view name) const {
    const GameValue* v = get(name);
    return v && v->flag();
}

double GameStatus::number(std::string_view name) const {
    const GameValue* v = get(name);
    return v ? v->number() : 0.0;
}

std::string GameStatus::text(std::string_view name) const {
    const GameValue* v = get(name);
    return v ? v->text() : std::string();
}
