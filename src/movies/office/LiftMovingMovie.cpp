/*
 * Carries the lift between three floors, one segment of the clip at a time. The constructor splits
 * the ride into start and target, introFinished() starts the first segment, and each ARRIVED from
 * the clip calls move() again until current_ equals target_, when next() ends the cutscene.
 * showSign() copies current_ into the room id, which showLights() then reads, so the sign has to
 * be updated first.
 */
#include "movies/office/LiftMovingMovie.h"

#include <array>

#include "managers/GameStatus.h"

namespace {
constexpr char RIDE_SEPARATOR = '-';
}

LiftMovingMovie::LiftMovingMovie(std::shared_ptr<const World> world, const CutsceneRow& row,
                                 std::string ride)
    : WorldCutscene(std::move(world), row, ride) {
    // "B-2" gives floors 0 and 2. Without a separator the whole text is the start and also the
    // target, so "1" gives 1 and 1 and the first move() finishes at once.
    std::size_t separator = ride.find(RIDE_SEPARATOR);
    std::string_view text = ride;
    current_ = floorNumber(text.substr(0, separator));
    target_ = separator == std::string::npos ? current_ : floorNumber(text.substr(separator + 1));
    showSign();
    showLights();
    arrivedListener_ = {*mainMovie(), ARRIVED, [this](engine::Event&) {
                            showLights();
                            move();
                        }};
}

std::string LiftMovingMovie::ride(std::string_view start, std::string_view target) {
    return std::string(start) + RIDE_SEPARATOR + std::string(target);
}

int LiftMovingMovie::floorNumber(std::string_view name) {
    if (name == "1") return 1;
    if (name == "2") return 2;
    return 0;
}

std::string LiftMovingMovie::floorName(int floor) {
    static constexpr std::array<const char*, 3> NAMES = {"B", "1", "2"};
    // A floor outside 0 to 2 falls back to "B", just as floorNumber() turns an unknown name into
    // 0.
    return NAMES[static_cast<std::size_t>(floor < 0 || floor > 2 ? 0 : floor)];
}

void LiftMovingMovie::introFinished() {
    WorldCutscene::introFinished();
    move();
}

// For "B-2" the first call sets current_ to 1 and plays UP, the second sets it to 2 and plays UP
// again, and the third calls next().
void LiftMovingMovie::move() {
    if (current_ < target_) {
        ++current_;
        mainMovie()->gotoAndPlay(UP);
    } else if (current_ > target_) {
        --current_;
        mainMovie()->gotoAndPlay(DOWN);
    } else {
        next();
        return;
    }
    // The lights are left alone until ARRIVED: the room id already names the coming floor, so
    // updating them now would put the pressed button out too early.
    showSign();
}

// Finishing, also by the skip button or the clip's end, arrives at the floor pressed.
void LiftMovingMovie::next() {
    current_ = target_;
    showSign();
    // An ARRIVED still to come from the clip would otherwise call move(), and through it next(), a
    // second time.
    arrivedListener_.cancel();
    WorldCutscene::next();
}

// The sign and the lights lie in "bg", or at the top of the clip.
engine::DisplayObject* LiftMovingMovie::part(std::string_view name) const {
    if (engine::DisplayObject* inBackground = getDisplayItem(name)) return inBackground;
    return mainMovie()->childByName(name);
}

void LiftMovingMovie::showSign() {
    setRoomId(floorName(current_));
    if (auto* sign = dynamic_cast<engine::Clip*>(part("signer"))) sign->gotoAndStop(roomId());
}

void LiftMovingMovie::showLights() {
    const bool unlocked = GameStatus::getInstance().flag("isLiftUnlocked");
    // At most one is lit, as target_ equals a single floor. The button for "B" also needs the lift
    // unlocked.
    const std::array<bool, 3> lit = {target_ == 0 && roomId() != "B" && unlocked,
                                     target_ == 1 && roomId() != "1", target_ == 2 && roomId() != "2"};
    for (int floor = 0; floor < 3; ++floor) {
        if (engine::DisplayObject* light = part("floor" + floorName(floor)))
            light->setVisible(lit[static_cast<std::size_t>(floor)]);
    }
}

void LiftMovingMovie::removedHandler() {
    arrivedListener_.cancel();
    WorldCutscene::removedHandler();
}
