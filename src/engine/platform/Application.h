#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/KeyEvent.h"

namespace engine {

/// The application as the operating system sees it: lifecycle notices, device keys and exit.
/// Front ends send the notices; the game listens.
class Application : public EventDispatcher {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";

    /// Whether the program can close itself (true on the desktop).
    bool canExit() const { return canExit_; }
    void setCanExit(bool on) { canExit_ = on; }
    /// Whether the program runs as an installed application rather than in another host.
    bool installedApp() const { return installedApp_; }
    void setInstalledApp(bool on) { installedApp_ = on; }

    /// Asks the front end to end the program after the current step.
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

    /// Sends a device key; returns whether its default action should run.
    bool sendKey(KeyEvent::Key key) {
        KeyEvent e(key);
        dispatchEvent(e);
        return !e.defaultPrevented();
    }

private:
    bool canExit_ = true;
    bool installedApp_ = true;
    bool exitRequested_ = false;
};

}  // namespace engine
