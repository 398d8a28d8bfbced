/*
 * Turns a score's three fields into one form value and back. Sealing builds the plain text, puts
 * its length in front, then enciphers, encodes and escapes it; opening undoes these steps in
 * reverse order and stops at the first that fails, returning an error that names it. Both
 * directions need the same 8-byte key. The field markers are shared constants, so writer and
 * reader agree on the layout.
 */
#include "scores/ScoreSeal.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCipher.h"
#include "engine/net/UrlEscape.h"

using engine::Error;
using engine::Result;

namespace {

constexpr std::string_view kNameField = "&name=";
constexpr std::string_view kTimeField = "&time=";
constexpr std::string_view kStoneField = "&stone=";

Result<std::string> withoutLengthPrefix(const std::string& bytes) {
    if (bytes.size() < 2) return Error{"sealed score is too short for its length prefix"};
    // The casts keep bytes from 0x80 up from turning negative: 0x00 0x1E reads as 30, 0x01 0x80 as
    // 384.
    std::size_t length = (static_cast<unsigned char>(bytes[0]) << 8) |
                         static_cast<unsigned char>(bytes[1]);
    if (length != bytes.size() - 2) {
        return Error{"sealed score's length prefix says " + std::to_string(length) +
                     " bytes, but " + std::to_string(bytes.size() - 2) + " follow"};
    }
    return bytes.substr(2);
}

// Splits "&name=A&time=B&stone=C". The escaped name cannot hold "&" or "=", so the split is
// unambiguous; the time and the stones must not hold them either.
Result<ScoreFields> fieldsOf(std::string_view plain) {
    if (plain.substr(0, kNameField.size()) != kNameField)
        return Error{"sealed score does not start with its name"};
    std::size_t timeAt = plain.find(kTimeField);
    std::size_t stoneAt = plain.find(kStoneField);
    // Order matters for the lengths computed below. Each marker has its only "&" at its start, so
    // two found markers cannot overlap, and with the stones after the time neither subtraction can
    // go below zero.
    if (timeAt == std::string_view::npos || stoneAt == std::string_view::npos || stoneAt < timeAt)
        return Error{"sealed score lacks its time or stones, or has them out of order"};
    std::string_view name = plain.substr(kNameField.size(), timeAt - kNameField.size());
    std::string_view time =
        plain.substr(timeAt + kTimeField.size(), stoneAt - timeAt - kTimeField.size());
    std::string_view stones = plain.substr(stoneAt + kStoneField.size());
    // In "&name=A&time=5&time=6&stone=1" the time would come out as "5&time=6"; its "&" shows the
    // repeated field. An unknown field is noticed the same way.
    for (std::string_view part : {name, time, stones}) {
        if (part.find_first_of("&=") != std::string_view::npos)
            return Error{"sealed score holds a field more than once or an unknown field"};
    }
    // Unescaping comes after the split, as a name may itself contain "&" or "=" once it is
    // unescaped.
    auto unescaped = engine::UrlEscape::unescape(name);
    if (!unescaped) return Error{"sealed score's name: " + unescaped.error().message};
    return ScoreFields{std::move(unescaped).value(), std::string(time), std::string(stones)};
}

}  // namespace

// Only the name is escaped; the time and the stones go in as they are. Name "Al", time "95" and
// stones "1100000" give "&name=Al&time=95&stone=1100000", 30 bytes.
std::string ScoreSeal::plainText(const ScoreFields& fields) {
    return std::string(kNameField) + engine::UrlEscape::escape(fields.name) +
           std::string(kTimeField) + fields.time + std::string(kStoneField) + fields.stones;
}

Result<std::string> ScoreSeal::seal(const ScoreFields& fields, std::string_view key) {
    if (key.size() != KEY_SIZE) return Error{"the score key must be exactly 8 bytes"};
    std::string plain = plainText(fields);
    // The prefix has two bytes, so a longer text could not state its length.
    if (plain.size() > 0xFFFF) return Error{"the score is too long to seal"};
    std::string bytes;
    // High byte first, as withoutLengthPrefix expects. The 30-byte example gets 0x00 0x1E and
    // becomes 32 bytes, which the padding extends to 40.
    bytes += static_cast<char>(plain.size() >> 8);
    bytes += static_cast<char>(plain.size() & 0xFF);
    bytes += plain;
    auto cipher = engine::DesCipher::encryptEcb(key, bytes);
    if (!cipher) return cipher.error();
    // Base64 can contain "+", "/" and "=", hence the escape comes last, and open has to undo it
    // first.
    return engine::UrlEscape::escape(engine::Base64::encode(cipher.value()));
}

Result<ScoreFields> ScoreSeal::open(std::string_view data, std::string_view key) {
    if (key.size() != KEY_SIZE) return Error{"the score key must be exactly 8 bytes"};
    auto base64 = engine::UrlEscape::unescape(data);
    if (!base64) return Error{"sealed score: " + base64.error().message};
    auto cipher = engine::Base64::decode(base64.value());
    if (!cipher) return Error{"sealed score is not Base64: " + cipher.error().message};
    auto bytes = engine::DesCipher::decryptEcb(key, cipher.value());
    if (!bytes) return Error{"sealed score does not decipher: " + bytes.error().message};
    auto plain = withoutLengthPrefix(bytes.value());
    // Deciphered bytes count as a score only if their length prefix agrees with their number.
    if (!plain) return plain.error();
    return fieldsOf(plain.value());
}
