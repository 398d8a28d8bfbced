/*
 * Plays a script's inventory commands as taps, drags and hovering instead of calling the item
 * code. run() checks the arguments and then goes through view(), choose(), pick() and confirm() as
 * the verb needs; the first step that fails ends the command with its reason. The order matters,
 * because choosing needs the menu of an item in view. Icons and navigation are looked up anew for
 * each step, since the taps between steps can change them.
 */
#include "automation/InventoryDriver.h"

#include <algorithm>
#include <cmath>

#include "constants/Game.h"
#include "engine/core/Stage.h"
#include "engine/platform/Platform.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "navigation/Navigation.h"
#include "navigation/Navigator.h"

namespace {

constexpr double STEP_WAIT_SECONDS = 60;
constexpr float CENTRE_X = Game::STAGE_WIDTH / 2;
constexpr float CENTRE_Y = Game::STAGE_HEIGHT / 2;
/// An icon counts as in view when it lies wholly on the stage, or its centre this far inside.
constexpr float VIEW_MARGIN = 60;
constexpr float EDGE_SLACK = 1;
/// The most a single drag moves the row, keeping the pointer on the stage.
constexpr float MAX_DRAG = 250;
constexpr int MOVES_PER_DRAG = 10;
/// The pointer's offset from the centre while hovering: the row runs a tenth of it per tick.
constexpr float HOVER_OFFSET = 100;
constexpr int MAX_SCROLL_STEPS = 400;

engine::Result<bool> fail(std::string why) { return engine::Error{std::move(why)}; }

}  // namespace

Navigation* InventoryDriver::carousel() { return ItemManager::getInstance().navigation(); }

Navigator* InventoryDriver::icon(const std::string& id) {
    Navigation* nav = carousel();
    return nav ? nav->icon(id) : nullptr;
}

engine::Result<bool> InventoryDriver::run(std::string_view verb, const std::vector<std::string>& args) {
    std::size_t wanted = verb == "combine" ? 2 : 1;
    if (args.size() != wanted)
        return fail("usage: " + std::string(verb) + (wanted == 2 ? " ITEM ITEM" : " ITEM"));
    // Every item is checked before the first tap, so a wrong name leaves the inventory as it was.
    for (const auto& id : args) {
        if (!ItemManager::getInstance().hasItem(id)) return fail("the player does not carry " + id);
    }
    // Burning starts from the lighter: "burn letter" views the lighter, taps its "burn" entry,
    // picks the letter and confirms.
    if (verb == "burn") {
        if (!ItemManager::getInstance().hasItem("lighter")) return fail("the player carries no lighter");
        if (auto r = view("lighter"); !r) return r;
        if (auto r = choose("burn"); !r) return r;
        if (auto r = pick(args[0]); !r) return r;
        return confirm();
    }
    if (auto r = view(args[0]); !r) return r;
    if (verb == "combine") {
        if (auto r = choose("combine"); !r) return r;
        if (auto r = pick(args[1]); !r) return r;
        return confirm();
    }
    // The verb doubles as the name of the menu button, so a new verb of this kind needs a button
    // called the same.
    if (auto r = choose(std::string(verb)); !r) return r;
    if (verb == "abandon") return confirm();
    return true;
}

engine::Result<bool> InventoryDriver::tapAndWait(const std::string& path) {
    if (auto r = steps_.tap(path); !r) return fail(path + ": " + r.error().message);
    return steps_.wait(STEP_WAIT_SECONDS);
}

engine::Result<bool> InventoryDriver::openList() {
    // Lets whatever the last command set off come to rest, as the panel's state is read next.
    if (auto r = steps_.wait(STEP_WAIT_SECONDS); !r) return r;
    ItemManager& items = ItemManager::getInstance();
    if (items.panel() == ItemManager::Panel::Closed) {
        if (auto r = tapAndWait("@items/itemClip/itemButton"); !r) return r;
    }
    // Back out of the book, the choosing prompt and the item in view, as a player would.
    for (int guard = 0; guard < 4; ++guard) {
        Navigation* nav = carousel();
        if (!nav) return fail("the inventory did not open");
        const char* back = nav->book() ? "@book/back" : nav->prompt() ? "@prompt/back" : nav->menu() ? "@menu/back" : nullptr;
        if (!back) return true;
        if (auto r = tapAndWait(back); !r) return r;
    }
    return fail("the carousel does not go back to its list");
}

engine::Result<bool> InventoryDriver::view(const std::string& id) {
    if (auto r = openList(); !r) return r;
    if (auto r = bringIntoView(id); !r) return r;
    return tapAndWait("@carousel/" + id);
}

engine::Result<bool> InventoryDriver::choose(const std::string& action) {
    Navigation* nav = carousel();
    if (!nav || !nav->menu()) return fail("no item is in view");
    return tapAndWait("@menu/" + action);
}

engine::Result<bool> InventoryDriver::pick(const std::string& id) {
    // Must not go through openList(), which would back out of the very prompt that asks for this
    // second item.
    if (auto r = bringIntoView(id); !r) return r;
    return tapAndWait("@carousel/" + id);
}

// Does not wait after the tap; the next inventory command does so first thing in openList().
engine::Result<bool> InventoryDriver::confirm() { return steps_.tap("@dialog/confirm"); }

engine::Result<bool> InventoryDriver::bringIntoView(const std::string& id) {
    // The icon is measured again after every scroll, so a move that falls short or goes too far is
    // corrected on the next pass. The limit ends the search for an icon that never arrives.
    for (int step = 0; step < MAX_SCROLL_STEPS; ++step) {
        Navigator* target = icon(id);
        if (!target) return fail("no icon " + id + " in the carousel");
        engine::Rect b = target->stageBounds();
        float x = b.center().x;
        bool whole = b.x >= -EDGE_SLACK && b.x + b.w <= Game::STAGE_WIDTH + EDGE_SLACK;
        if (whole || (x >= VIEW_MARGIN && x <= Game::STAGE_WIDTH - VIEW_MARGIN)) return true;
        if (!carousel()->scrollable()) return fail("the icon " + id + " lies off the stage");
        // Positive when the row has to move right, for an icon left of the centre.
        float dx = CENTRE_X - x;
        if (GameStatus::getInstance().isTouch()) {
            dragBy(std::clamp(dx, -MAX_DRAG, MAX_DRAG));
        } else {
            hoverBy(dx);
        }
        if (auto r = steps_.wait(STEP_WAIT_SECONDS); !r) return r;
    }
    return fail("the icon " + id + " does not come into view");
}

void InventoryDriver::dragBy(float dx) {
    // The drag is laid evenly about the centre: for dx 250 it starts 125 left of it and ends 125
    // right, in ten moves of 25.
    engine::Point p{CENTRE_X - dx / 2, CENTRE_Y};
    steps_.pointerDown(p);
    for (int i = 1; i <= MOVES_PER_DRAG; ++i) {
        steps_.pointerMove({p.x + dx * static_cast<float>(i) / MOVES_PER_DRAG, p.y});
        steps_.tick();
    }
    // A last move of nothing: the row is let go without speed, so it does not coast on.
    engine::Point end{p.x + dx, p.y};
    steps_.pointerMove(end);
    steps_.pointerUp(end);
}

void InventoryDriver::hoverBy(float dx) {
    // The row runs against the pointer's side: to move it right, hover left of the centre.
    float offset = dx > 0 ? -HOVER_OFFSET : HOVER_OFFSET;
    float perTick = HOVER_OFFSET / Navigation::HOVER_DIVISOR;
    // At a tenth of the offset, 10 per tick, a distance of 250 takes 25 ticks. At least one tick
    // is run, or a distance under 10 would never move the row.
    int ticks = std::max(1, static_cast<int>(std::fabs(dx) / perTick));
    steps_.pointerMove({CENTRE_X + offset, CENTRE_Y});
    for (int i = 0; i < ticks; ++i) steps_.tick();
    // Back at the centre the offset is zero, so the row stops running.
    steps_.pointerMove({CENTRE_X, CENTRE_Y});
}
