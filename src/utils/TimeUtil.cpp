/*
 * Splits a count of whole seconds by integer division and pads each part with zeros.
 */
#include "utils/TimeUtil.h"

#include <cmath>
#include <cstdint>

std::string TimeUtil::getFormatTime(double seconds) {
    // The fraction is dropped, so 59.9 shows as 00:00:59; the finite test keeps NaN and infinity
    // out of the integer cast, which is undefined for them.
    auto whole = std::isfinite(seconds) && seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
    std::uint64_t hours = whole / 3600;
    std::uint64_t minutes = (whole - hours * 3600) / 60;
    std::uint64_t rest = whole % 60;
    return getFormat(std::to_string(hours), 2) + ":" + getFormat(std::to_string(minutes), 2) +
           ":" + getFormat(std::to_string(rest), 2);
}

std::string TimeUtil::getFormat(std::string text, std::size_t width, bool padRight) {
    if (text.size() >= width) return text;
    std::string zeros(width - text.size(), '0');
    return padRight ? text + zeros : zeros + text;
}
