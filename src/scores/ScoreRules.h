#pragma once

#include <cstddef>
#include <string_view>

/// What a score entry may hold, as the submission screen and the score service both apply it.
class ScoreRules {
public:
    static constexpr std::size_t MAX_NAME_CHARS = 20;
    static constexpr std::size_t STONES_LENGTH = 7;

    /// From 1 to 20 characters (code points of valid UTF-8), not ending in a blank, no control
    /// characters.
    static bool isValidName(std::string_view name);
    /// Seven characters, each "0" or "1".
    static bool isStonesText(std::string_view stones);
    /// Decimal digits only, at most nine of them (no sign, no point, no blank).
    static bool isWholeSeconds(std::string_view time);
    /// The code points of a valid UTF-8 text; npos for text that is not valid UTF-8.
    static std::size_t characterCount(std::string_view utf8);
};
