#pragma once

#include <memory>
#include <string>

#include "scenes/WorldCloseup.h"

/// The keypad of the basement office door. Every child of "keyboard" is a key: "keycancel"
/// takes back the last digit, "keyconfirm" opens the door when the digits entered are the code
/// of the name card (`pswdOnCard`) and otherwise flashes "WRONG", and every other key enters the
/// digit after its three-letter prefix ("key7"). The digits entered have no length limit and are
/// new each time the scene is built; a wrong confirmation keeps them.
class KeypadCloseup : public WorldCloseup {
public:
    static constexpr std::string_view CANCEL = "keycancel";
    static constexpr std::string_view CONFIRM = "keyconfirm";

    KeypadCloseup(std::shared_ptr<const World> world, const PlaceRow& row, std::string roomId);

    const std::string& entered() const { return entered_; }

private:
    void press(const std::string& key);
    void confirm();
    void flashLight(std::string_view label);

    std::string entered_;
};
