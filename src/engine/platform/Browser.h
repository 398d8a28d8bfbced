#pragma once

#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// The system's web browser.
class Browser {
public:
    /// Opens `url` in the system browser, in a new window or tab, without waiting for it.
    ///
    /// Only http and https addresses without control characters are accepted; anything else is
    /// an Error and nothing is started. The address is handed to the launcher program as its one
    /// and only argument, with no shell in between, so no address can run a command. The
    /// launcher is "xdg-open", or the program named by the environment variable CORVANE_BROWSER
    /// when that is set and not empty. True once the launcher has been started; an Error when it
    /// could not be.
    static Result<bool> open(std::string_view url);

    /// The environment variable that names the launcher program instead of "xdg-open".
    static constexpr const char* kLauncherVariable = "CORVANE_BROWSER";
};

}  // namespace engine
