#pragma once

#include <string>

/// Where the score service is and the key shared with it: settings of the installation, given by
/// the environment (CORVANE_SCORE_HOST, CORVANE_SCORE_KEY) or the command line, which wins.
struct ScoreSettings {
    /// The address of the host that serves the configuration document.
    std::string host;
    /// The key that seals a submitted score; never written to the console.
    std::string key;
};
