#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

/// A device key notice; a listener may cancel the key's default action.
class KeyEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    enum class Key { Back, Home };

    explicit KeyEvent(Key key) : Event(std::string(KEY_DOWN)), key_(key) {}
    Key key() const { return key_; }
    void preventDefault() { prevented_ = true; }
    bool defaultPrevented() const { return prevented_; }

private:
    Key key_;
    bool prevented_ = false;
};

}  // namespace engine
