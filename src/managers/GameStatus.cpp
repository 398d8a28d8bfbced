/*
 * Keeps the game's progress as an ordered list of named values, guarded by one static table that
 * gives each known name its type, its origin and its first value. The constructor copies the
 * table's fresh rows into the list, then writes the drawn codes and target colour over them with
 * set(), so the rows have to be there first for the saved order to hold. get(), set() and the
 * typed reads look the name up in the table and abort on a wrong one, while find() and
 * keepUnknown() serve names the table lacks. Transient fields are plain members and never enter
 * the list.
 */
#include "managers/GameStatus.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "utils/ColorLightUtil.h"

namespace {

// The draws below count on a result from 0 up to, but not including, 1: only then does
// floor(draw() * 10) stay a single digit and a computed index stay inside its array.
double draw() { return engine::Platform::get().random().next(); }

// How a field comes into being: in the members (never saved), when the record is made, or later
// (with the first scene built, or the first mixed colour).
enum class Origin { Transient, Fresh, Later };

// The name is only a view, so it must point at text that lives as long as the table, as string
// literals do. The initial value counts for Fresh rows alone.
struct Field {
    std::string_view name;
    FieldType type;
    Origin origin;
    GameValue initial;
};

// Makes a row that a new record holds from the start, false unless the row says otherwise.
Field flag(std::string_view name, bool initial = false) {
    return {name, FieldType::Flag, Origin::Fresh, GameValue(initial)};
}
Field number(std::string_view name, double initial = 0) {
    return {name, FieldType::Number, Origin::Fresh, GameValue(initial)};
}
// A default GameValue is the empty text, so it already fits the type Text.
Field text(std::string_view name) { return {name, FieldType::Text, Origin::Fresh, GameValue()}; }
// The list is wrapped explicitly so that an empty one is still a list; a default GameValue would
// be a text and would not fit either list type.
Field list(std::string_view name, FieldType type, GameValue::List initial = {}) {
    return {name, type, Origin::Fresh, GameValue(std::move(initial))};
}
// The empty initial value is never used, because setUpProgress() copies Fresh rows only.
Field transient(std::string_view name, FieldType type) {
    return {name, type, Origin::Transient, {}};
}
// Such a field is absent from a new record, and its first set() appends it behind all the names
// present by then.
Field later(std::string_view name, FieldType type) { return {name, type, Origin::Later, {}}; }

// Every field of the game state. The saved ones that a fresh record has come in the order in
// which it sets them up; the codes, target colours and medicine order are drawn after.
const std::vector<Field>& fieldTable() {
    // Built once, on the first call, and never changed, so the row pointers handed out by
    // fieldOf() stay valid for the rest of the run.
    static const std::vector<Field> table{
        transient("isGameStated", FieldType::Flag),
        transient("language", FieldType::Text),
        transient("info", FieldType::Text),
        transient("isTouch", FieldType::Flag),
        flag("isNurseShowUp"),
        flag("isNurseGaveKey"),
        flag("isSeenByNurse"),
        flag("isCoffeeEmpty"),
        flag("isManInToilet"),
        flag("isBoxKey"),
        flag("isBoxOpened"),
        flag("isBrakeOn", true),
        flag("isCheBook"),
        flag("isRemoter"),
        flag("isRemoterUsed"),
        flag("isDoctorRun"),
        flag("isCoat"),
        flag("isWoodDoorFall"),
        flag("isCorvaneTalked"),
        flag("isKeycard"),
        flag("isLamp"),
        flag("isLighter"),
        flag("isMabu"),
        flag("isStoneMan"),
        flag("isDogStep1"),
        flag("isDogShown"),
        flag("isCard"),
        flag("isLiftUnlocked"),
        flag("isLiftKey"),
        flag("isOfficeUnlocked"),
        flag("isOfficeKeyboard"),
        flag("isBlueGlass"),
        flag("isRedGlass"),
        flag("isGreenGlass"),
        flag("isGreenGlassSet", true),
        flag("isRedGlassSet", true),
        flag("isBlueGlassSet"),
        list("rgbColorAlphas", FieldType::NumberList, {1, 1, 1}),
        list("compareColorAlphas", FieldType::NumberList),
        flag("isLightChamberOpen"),
        flag("isLightStone"),
        flag("isLightStonePicked"),
        flag("isWindStone"),
        flag("isLifeStone"),
        flag("isLifeStoneShown"),
        number("medicineFeedTimes"),
        number("maxFeedTimes", 5),
        flag("isTimeStone"),
        flag("isGun"),
        flag("isTimeStonePicked"),
        flag("isFlameStone"),
        flag("isFlameStoneShown"),
        flag("isFlameStoneGenerated"),
        flag("isEvilStone"),
        flag("isNote"),
        flag("isRedGlassOnWall"),
        flag("isBlueGlassOnWall"),
        flag("isGreenGlassOnWall"),
        flag("isGateOpened"),
        flag("isGateOpenning"),
        number("usedStone"),
        flag("isPlateOut"),
        flag("isFile"),
        number("compareColor"),
        number("section"),
        text("pswdOnCard"),
        text("pswdOnFloor"),
        list("medicineArray", FieldType::TextList),
        flag("isOldGuyShown"),
        flag("isOldGuyShown2"),
        flag("isFolder"),
        flag("isTimeRoomBroken"),
        flag("isOfficeBoxOpened"),
        flag("isAttacked"),
        flag("isCarBroken"),
        flag("isLadderBroken", true),
        flag("isToolcase"),
        flag("isToolcaseFallen", true),
        flag("isTire"),
        flag("isTireCoverOpen"),
        flag("isGreenKey"),
        flag("isLiquid"),
        flag("isDoorDestroyed"),
        flag("isRifle"),
        flag("isShoot"),
        flag("isLadderUseful"),
        flag("isLittleManDone"),
        flag("isWatch"),
        flag("isGreenDoorBroken"),
        number("gameTime"),
        number("gameStartTime"),
        flag("countLightStone"),
        flag("countLifeStone"),
        flag("countWindStone"),
        flag("countFireStone"),
        flag("countTimeStone"),
        flag("countEvilStone"),
        later("rgbColor", FieldType::Number),
        later("currentSceneId", FieldType::Text),
        later("currentSceneInId", FieldType::Text),
        later("currentSceneRoomId", FieldType::Text),
    };
    return table;
}

// Looks through the rows in turn and gives the first match, or null for an unknown name; callers
// test for null before they use the row.
const Field* fieldOf(std::string_view name) {
    for (const Field& f : fieldTable()) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// A mistake in the game's own code: said once, with the fix, and the program stops here.
[[noreturn]] void programmerError(const std::string& message) {
    std::fprintf(stderr, "GameStatus: %s\n", message.c_str());
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// The saved field of that name; aborts on a name the table lacks or a transient one.
const Field& savedField(std::string_view name) {
    const Field* f = fieldOf(name);
    std::string quoted = "'" + std::string(name) + "'";
    // The null check comes before the origin is read. As programmerError() does not return, the
    // row is certain to exist from here on.
    if (!f) programmerError("no field " + quoted + "; add it to the field table in GameStatus.cpp");
    if (f->origin == Origin::Transient) {
        programmerError(quoted + " is not saved; use the member GameStatus::" + std::string(name));
    }
    return *f;
}

}  // namespace

GameStatus& GameStatus::getInstance() { return SingleInstance<GameStatus>::get(); }

void GameStatus::reset() { SingleInstance<GameStatus>::drop(); }

// Both draws go through set(), which replaces a value where it stands, so the drawn fields keep
// the places that setUpProgress() gave them.
GameStatus::GameStatus() {
    setUpProgress();
    drawCodes();
    drawTargetColour();
}

void GameStatus::setUpProgress() {
    for (const Field& f : fieldTable()) {
        // The initial value is copied, so later changes to the record leave the table as it was
        // for the next one.
        if (f.origin == Origin::Fresh) progress_.emplace_back(std::string(f.name), f.initial);
    }
}

std::optional<FieldType> GameStatus::fieldType(std::string_view name) {
    const Field* f = fieldOf(name);
    return f ? std::optional(f->type) : std::nullopt;
}

bool GameStatus::isTransient(std::string_view name) {
    const Field* f = fieldOf(name);
    // False for saved fields and for unknown names alike; fieldType() tells those two apart.
    return f && f->origin == Origin::Transient;
}

void GameStatus::drawCodes() {
    std::string card, floor;
    // Each turn draws twice, first for the card and then for the floor, so a repeatable random
    // source gives the same codes only while this order stays.
    for (int i = 0; i < 6; ++i) {
        card += static_cast<char>('0' + static_cast<int>(std::floor(draw() * 10)));
        // The floor code uses the digits 0 to 6 only, the card code 0 to 9. A draw of 0.5 gives
        // '5' on the card and '3' on the floor. Both are kept as texts, so leading zeros survive.
        floor += static_cast<char>('0' + static_cast<int>(std::floor(draw() * 7)));
    }
    set("pswdOnCard", card);
    set("pswdOnFloor", floor);
}

// Draws a level for each colour channel and stores the result twice, as the list of levels and as
// the colour computed from them, so the two fields agree.
void GameStatus::drawTargetColour() {
    static constexpr double levels[] = {0.25, 0.5, 0.75};
    GameValue::List alphas;
    ColorLightUtil::Levels target{};
    // The loop variable is a reference, so each turn also fills the target that getColor() gets
    // afterwards.
    for (double& level : target) {
        // round(r * 2) with halves up: 0 below 0.25, 1 up to 0.75, 2 from 0.75 on.
        level = levels[static_cast<int>(std::floor(draw() * 2 + 0.5))];
        // Draws of 0.1, 0.5 and 0.9 give the indices 0, 1 and 2 and so the levels 0.25, 0.5 and
        // 0.75.
        alphas.emplace_back(level);
    }
    set("compareColorAlphas", std::move(alphas));
    set("compareColor", ColorLightUtil::getColor(target));
}

// Draws without putting back: each turn moves one name from a shrinking copy into the order, so
// each given entry appears exactly once. No names give an empty list.
void GameStatus::initMedicine(const std::vector<std::string>& names) {
    std::vector<std::string> left = names;
    GameValue::List order;
    while (!left.empty()) {
        // With three names left, a draw of 0.7 gives floor(2.1), so index 2, the last one.
        auto pick = static_cast<std::size_t>(std::floor(draw() * static_cast<double>(left.size())));
        // The name is copied out before the erase, which shifts the later names down.
        order.emplace_back(left[pick]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    set("medicineArray", std::move(order));
}

bool GameStatus::isTouch() {
    // Once a touch screen has been seen, the platform is not asked again.
    if (!touchSeen_) touchSeen_ = engine::Platform::get().hasTouchScreen();
    return touchSeen_;
}

void GameStatus::setInfo(pugi::xml_node node) {
    // The old notice goes first, because info() reads only the first child of the document. The
    // node is copied into it, so the caller's document need not outlive the call.
    info_.reset();
    info_.append_copy(node);
}

std::string GameStatus::info() const {
    // The notice is HTML written inside the XML: markup as elements, or one CDATA section.
    std::ostringstream html;
    // In pugixml, a child looked up on an empty node is again an empty node, so a missing notice
    // or language runs the loop zero times and gives "".
    for (pugi::xml_node part : info_.first_child().child(language.c_str()).children()) {
        if (part.type() == pugi::node_cdata) {
            // Printing a CDATA node would write its wrapper too, so only the content is taken.
            html << part.value();
        } else {
            // The raw format adds no indentation or line breaks of its own to the markup.
            part.print(html, "", pugi::format_raw);
        }
    }
    return html.str();
}

// The pointer points into the list, so it holds only until a new name is appended, which may move
// all the values.
const GameValue* GameStatus::find(std::string_view name) const {
    for (const auto& [key, value] : progress_) {
        if (key == name) return &value;
    }
    return nullptr;
}

const GameValue* GameStatus::get(std::string_view name) const {
    // Called for its check alone: it aborts on an unknown or transient name, so a null result
    // means a saved field that is absent so far.
    savedField(name);
    return find(name);
}

void GameStatus::store(std::string_view name, GameValue value) {
    for (auto& [key, old] : progress_) {
        if (key == name) {
            // Replacing the value in place keeps the field's position, and with it the order in
            // which the game is saved.
            old = std::move(value);
            return;
        }
    }
    progress_.emplace_back(std::string(name), std::move(value));
}

void GameStatus::set(std::string_view name, GameValue value) {
    const Field& f = savedField(name);
    // Kinds are not converted: set("isCard", 1) brings a number, which does not fit a flag, and
    // aborts.
    if (!value.fits(f.type)) {
        programmerError("field '" + std::string(name) + "' is " + std::string(describe(f.type)) +
                        "; it cannot be set to \"" + value.written() + "\"");
    }
    store(name, std::move(value));
}

void GameStatus::keepUnknown(std::string_view name, GameValue value) {
    // Refuses transient names as well as saved ones, so no field of the table gets a value past
    // the type check in set().
    if (fieldOf(name)) {
        programmerError("'" + std::string(name) + "' is a known field; set it with set()");
    }
    store(name, std::move(value));
}

const GameValue* GameStatus::typed(std::string_view name, FieldType type,
                                   const char* reader) const {
    const Field& f = savedField(name);
    // The type asked for must be the field's own, even where GameValue could convert:
    // text("section") aborts, though a number has a text form. The reader's name serves the
    // message only.
    if (f.type != type) {
        programmerError("field '" + std::string(name) + "' is " + std::string(describe(f.type)) +
                        ", not " + std::string(describe(type)) + "; it cannot be read with " +
                        reader + "()");
    }
    return find(name);
}

bool GameStatus::flag(std::string_view name) const {
    const GameValue* v = typed(name, FieldType::Flag, "flag");
    // The null test comes first, so an absent flag reads as false.
    return v && v->flag();
}

double GameStatus::number(std::string_view name) const {
    const GameValue* v = typed(name, FieldType::Number, "number");
    return v ? v->number() : 0.0;
}

std::string GameStatus::text(std::string_view name) const {
    const GameValue* v = typed(name, FieldType::Text, "text");
    // Gives a copy, so unlike a pointer from find() it stays good when the record changes.
    return v ? v->text() : std::string();
}
