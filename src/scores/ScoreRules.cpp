/*
 * Checks the texts of a score entry without changing them. The name check counts characters
 * through characterCount, which walks the bytes sequence by sequence, so its limit applies to
 * characters and not to bytes. The other checks look at plain ASCII bytes.
 */
#include "scores/ScoreRules.h"

#include <string>

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // ones, so they fall through to 0.
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

}  // namespace

std::size_t ScoreRules::characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(utf8[i]));
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (length == 0 || i + length > utf8.size()) return std::string::npos;
        for (std::size_t k = 1; k < length; ++k) {
            // Continuation bytes have the top bits 10: C3 A9 counts as one character, C3 41 gives
            // npos.
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) return std::string::npos;
        }
        i += length;
    }
    return count;
}

bool ScoreRules::isValidName(std::string_view name) {
    std::size_t count = characterCount(name);
    if (count == std::string::npos || count < 1 || count > MAX_NAME_CHARS) return false;
    // The count of at least 1 means that back() has a byte to read. A leading blank is accepted.
    if (name.back() == ' ') return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool ScoreRules::isStonesText(std::string_view stones) {
    if (stones.size() != STONES_LENGTH) return false;
    for (char c : stones) {
        if (c != '0' && c != '1') return false;
    }
    return true;
}

bool ScoreRules::isWholeSeconds(std::string_view time) {
    // Nine digits reach at most 999999999, which fits a signed 32-bit integer. Leading zeros are
    // accepted.
    if (time.empty() || time.size() > 9) return false;
    for (char c : time) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
