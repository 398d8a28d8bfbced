#pragma once

/// Fixed words of the exchange between the game and the score service.
struct ScoreProtocol {
    /// Where the configuration document lies on the score host.
    static constexpr const char* CONFIGURATION_PATH = "/corvane/configuration_6stones.xml";
    /// The game's version, sent as the form variable "v".
    static constexpr const char* VERSION = "1.4";
};
