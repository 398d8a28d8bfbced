#pragma once

#include <cstddef>
#include <string>

/// Formats play times for the score screens.
class TimeUtil {
public:
    /// "hh:mm:ss", each part at least two digits (3723 gives "01:02:03"; 100 hours and more
    /// keep all their digits). Negative or non-finite input counts as 0.
    static std::string getFormatTime(double seconds);
    /// Adds "0" in front of the text (or behind it when padRight) until it has at least
    /// `width` characters; a longer text is left whole.
    static std::string getFormat(std::string text, std::size_t width, bool padRight = false);
};
