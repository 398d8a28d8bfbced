#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

/// The three values of one score submission, as texts.
struct ScoreFields {
    std::string name;
    /// Whole seconds of play, in decimal.
    std::string time;
    /// Seven "0"/"1" characters.
    std::string stones;
};

/// The sealed form in which a score travels from the game to the score service, in the form
/// variable "data":
///   plain  = "&name=" + escaped name + "&time=" + time + "&stone=" + stones   (pure ASCII)
///   bytes  = 16-bit big-endian length of plain, then plain
///   cipher = DES-ECB of bytes with PKCS#5 padding, under the 8-byte shared key
///   data   = URL escape of the Base64 of cipher (only "=" changes, to %3D)
/// The escape is the classic one of UrlEscape, applied to the name's UTF-8 bytes.
class ScoreSeal {
public:
    static constexpr std::size_t KEY_SIZE = 8;

    static std::string plainText(const ScoreFields& fields);
    /// The value of "data". Fails only for a key that is not exactly 8 bytes, or when DES is
    /// unavailable; the messages never hold the key.
    static engine::Result<std::string> seal(const ScoreFields& fields, std::string_view key);
    /// Undoes every step of seal, checking each: the escape, Base64, the cipher and its padding,
    /// the length prefix against the bytes that follow, and the plain text's exact shape (the
    /// three fields once each, in order, the name's escape). The values themselves are not
    /// judged here (see ScoreRules).
    static engine::Result<ScoreFields> open(std::string_view data, std::string_view key);
};
