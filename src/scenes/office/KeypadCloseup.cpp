/*
 * Collects key taps into a text and compares it with the saved card code on confirmation. The
 * constructor gives each button of the keyboard a listener that passes the key's name to press,
 * which edits the text or calls confirm. A match starts the opening movie; a mismatch only flashes
 * the light.
 */
#include "scenes/office/KeypadCloseup.h"

#include "engine/widgets/Button.h"
#include "managers/GameStatus.h"
#include "world/ReactionRunner.h"

namespace {
constexpr std::size_t KEY_PREFIX = 3;
}

KeypadCloseup::KeypadCloseup(std::shared_ptr<const World> world, const PlaceRow& row,
                             std::string roomId)
    : WorldCloseup(std::move(world), row, std::move(roomId)) {
    engine::DisplayObject* keyboard = getDisplayItem("keyboard");
    if (!keyboard || !keyboard->asContainer()) return;
    for (const auto& key : keyboard->asContainer()->children()) {
        // Children that are not buttons get no listener.
        if (!dynamic_cast<engine::Button*>(key.get())) continue;
        listen(*key, [this, name = key->name()] { press(name); });
    }
}

void KeypadCloseup::press(const std::string& key) {
    if (key == CANCEL) {
        // Cancelling with nothing entered does nothing, as pop_back needs a non-empty string.
        if (!entered_.empty()) entered_.pop_back();
    } else if (key == CONFIRM) {
        confirm();
    } else if (key.size() > KEY_PREFIX) {
        // "key7" adds "7"; the size test above guarantees at least one character after the prefix.
        // The taps key1, key2, keycancel, key7 leave "17".
        entered_ += key.substr(KEY_PREFIX);
        flashLight("TAP");
    }
}

void KeypadCloseup::confirm() {
    if (entered_ == GameStatus::getInstance().text("pswdOnCard")) {
        ReactionRunner::go(*this, {"OfficeKeyOpenMovie", "1", "", ""});
    } else {
        flashLight("WRONG");
    }
}

void KeypadCloseup::flashLight(std::string_view label) {
    if (engine::Clip* light = getItem("light")) light->gotoAndPlay(label);
}
