/*
 * Runs the six-wheel lock: the constructor resets each wheel and listens to it, and a tap goes
 * through turn, which moves the wheel and then compares the whole lock with the saved code. The
 * digits live only in the wheels' frames, so entered reads them from there. Without a lock no
 * wheel is found and nothing listens.
 */
#include "scenes/office/CodeBoxCloseup.h"

#include "managers/GameStatus.h"
#include "scenes/office/FloorCodeRules.h"
#include "world/ReactionRunner.h"

CodeBoxCloseup::CodeBoxCloseup(std::shared_ptr<const World> world, const PlaceRow& row,
                               std::string roomId)
    : WorldCloseup(std::move(world), row, std::move(roomId)), lock_(getDisplayItem("door")) {
    for (int k = 0; k < FloorCodeRules::DIGITS; ++k) {
        engine::Clip* wheel = FloorCodeRules::wheel(lock_, k);
        if (!wheel) continue;
        wheel->gotoAndStop(1);
        listen(*wheel, [this, k] { turn(k); });
    }
}

std::string CodeBoxCloseup::entered() const { return FloorCodeRules::wheelCode(lock_); }

void CodeBoxCloseup::turn(int k) {
    engine::Clip* wheel = FloorCodeRules::wheel(lock_, k);
    if (!wheel) return;
    int frame = wheel->currentFrame();
    // Frame 3 goes on to 4, and frame 7 (digit 6) wraps to 1 (digit 0).
    wheel->gotoAndStop(frame < FloorCodeRules::WHEEL_FRAMES ? frame + 1 : 1);
    if (entered() == GameStatus::getInstance().text("pswdOnFloor"))
        ReactionRunner::go(*this, {"BoxOpenMovie", "1", "", ""});
}
