/*
 * Tests how a score is sealed for sending, which values its fields may hold and how its time is
 * shown. Sealing writes the fields as one text, puts a two-byte length in front, enciphers that
 * with DES in ECB mode, then applies Base64 and URL escaping; opening goes the same way back. One
 * test compares the result with the openssl command, which therefore has to be installed along
 * with its legacy provider.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCipher.h"
#include "engine/crypto/Hex.h"
#include "engine/net/UrlEscape.h"
#include "scores/ScoreRules.h"
#include "scores/ScoreSeal.h"
#include "utils/TimeUtil.h"

namespace {

// Eight characters, the only key length that seal() and open() take.
constexpr const char* kKey = "k3y-T3st";

// The Base64 that the openssl command line makes of the same bytes under the same key: a DES
// implementation independent of ours.
std::string opensslBase64(const std::string& bytes) {
    // The bytes go through a binary file because they start with a length whose high byte is 0 for
    // short texts, which a command line argument could not carry.
    auto file = std::filesystem::temp_directory_path() / "corvane-seal-plain.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    // The option -K wants the key in hex. DES lives in the legacy provider, and naming one
    // provider stops the default one from loading by itself, so both are named. With -A the Base64
    // comes on one line and can be compared as it is.
    std::string command = "openssl enc -des-ecb -K " + engine::Hex::encode(kKey) +
                          " -provider legacy -provider default -base64 -A -in " + file.string();
    std::string out;
    // If the command cannot be started the result stays empty and the comparison in the test
    // fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    std::filesystem::remove(file);
    return out;
}

// High byte first: 33 characters give the bytes 0x00 and 0x21.
std::string withLength(const std::string& plain) {
    return std::string{static_cast<char>(plain.size() >> 8), static_cast<char>(plain.size() & 0xFF)} +
           plain;
}

}  // namespace

// The text has 33 characters, with its length 35 bytes, padded to 40. As 40 is 13 times 3 plus 1,
// Base64 makes 14 groups of 4, or 56 characters, ending in two equals signs that are escaped as
// %3D.
TEST(ScoreSeal, WorkedExampleHasTheDocumentedSizes) {
    ScoreFields tom{"Tom", "3723", "0111111"};
    EXPECT_EQ(ScoreSeal::plainText(tom), "&name=Tom&time=3723&stone=0111111");
    auto data = ScoreSeal::seal(tom, kKey);
    ASSERT_TRUE(data) << data.error().message;
    const std::string& sealed = data.value();
    ASSERT_GE(sealed.size(), 6u);
    EXPECT_EQ(sealed.substr(sealed.size() - 6), "%3D%3D");
    std::string base64 = engine::UrlEscape::unescape(sealed).value();
    EXPECT_EQ(base64.size(), 56u) << "35 bytes padded to 40";
}

TEST(ScoreSeal, AgreesWithTheOpensslCommandAndOpensAgain) {
    const ScoreFields cases[] = {
        {"Tom", "3723", "0111111"},
        // 26 + 2 + 2 = 30 characters, so with its length 32 bytes: a whole block of padding.
        {"ab", "12", "0000000"},
        {"Tom Lee 汤姆", "0", "1111111"},
        {"<b>\"x'&=+/%", "359999", "1010101"},
    };
    for (const ScoreFields& fields : cases) {
        SCOPED_TRACE(fields.name);
        auto data = ScoreSeal::seal(fields, kKey);
        ASSERT_TRUE(data) << data.error().message;
        std::string base64 = engine::UrlEscape::unescape(data.value()).value();
        std::string bytes = withLength(ScoreSeal::plainText(fields));
        EXPECT_EQ(base64, opensslBase64(bytes));
        std::string cipher = engine::Base64::decode(base64).value();
        // Padding adds one to eight bytes, so whole blocks grow as well: 35 bytes become 40, and
        // 32 become 40 too.
        EXPECT_EQ(cipher.size(), (bytes.size() / 8 + 1) * 8);

        auto opened = ScoreSeal::open(data.value(), kKey);
        ASSERT_TRUE(opened) << opened.error().message;
        EXPECT_EQ(opened.value().name, fields.name);
        EXPECT_EQ(opened.value().time, fields.time);
        EXPECT_EQ(opened.value().stones, fields.stones);
    }
    // Deciphering without open() leaves the length in front, so the 40 bytes come back as 32 and
    // not as the 30 characters of the text.
    auto whole = engine::DesCipher::decryptEcb(
        kKey, engine::Base64::decode(engine::UrlEscape::unescape(
                                         ScoreSeal::seal(cases[1], kKey).value()).value()).value());
    EXPECT_EQ(whole.value().size(), 32u) << "the eight padding bytes of value 8 come off";
}

// The character 汤 is three bytes in UTF-8 and so becomes three escapes. Escaping also keeps an &
// or = in a name from being taken for a field boundary.
TEST(ScoreSeal, NameIsEscapedByteByByteInsideThePlainText) {
    EXPECT_EQ(ScoreSeal::plainText({"Tom Lee 汤", "1", "0000000"}),
              "&name=Tom%20Lee%20%E6%B1%A4&time=1&stone=0000000");
    EXPECT_EQ(engine::UrlEscape::escape("a-b_c.d*e+f/g@h~"), "a-b_c.d*e+f/g@h%7E");
    // An escape needs two hex digits after its percent sign: the first text is cut short and the
    // second has other letters.
    EXPECT_FALSE(engine::UrlEscape::unescape("%4"));
    EXPECT_FALSE(engine::UrlEscape::unescape("%zz"));
    EXPECT_FALSE(engine::UrlEscape::unescape("a b")) << "a blank travels as %20";
}

TEST(ScoreSeal, KeyMustBeEightBytes) {
    EXPECT_FALSE(ScoreSeal::seal({"Tom", "1", "0000000"}, "short"));
    EXPECT_FALSE(ScoreSeal::open("AAAA", "toolongkey"));
}

// Length counts characters, not bytes: twenty Chinese characters pass although they take 60 bytes.
// Markup and quotes are allowed; the first DROP TABLE name fails only because it has 21
// characters. Control characters and incomplete UTF-8 are refused.
TEST(ScoreRules, NamesHoldOneToTwentyCharactersAndDoNotEndInABlank) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"a", true},
        {"Tom Lee", true},
        {"Tom ", false},
        {" Tom", true},
        {std::string(20, 'x'), true},
        {std::string(21, 'x'), false},
        {"汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤姆", true},
        {"汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤姆汤", false},
        {"<b>'; DROP TABLE x;--", false},
        {"<b>'; DROP TABLE x", true},
        {"tab\there", false},
        {"\xE6\xB1", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(ScoreRules::isValidName(name), valid) << name;
    // Stones are exactly seven digits of 0 or 1. Seconds are digits only, and ten of them are
    // already too many.
    EXPECT_TRUE(ScoreRules::isStonesText("0101010"));
    EXPECT_FALSE(ScoreRules::isStonesText("01010101"));
    EXPECT_FALSE(ScoreRules::isStonesText("01010a0"));
    EXPECT_TRUE(ScoreRules::isWholeSeconds("3723"));
    for (const char* bad : {"", "-1", "1.5", "12a", " 1", "1234567890"})
        EXPECT_FALSE(ScoreRules::isWholeSeconds(bad)) << bad;
}

// 3723 is 1 hour, 2 minutes and 3 seconds. Hours may grow past two digits, as 360001 shows, and a
// negative time counts as zero.
TEST(TimeUtil, FormatsHoursMinutesAndSecondsWithTwoDigitsAtLeast) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},  {60, "00:01:00"},
        {3723, "01:02:03"},    {86399, "23:59:59"}, {360001, "100:00:01"},
        {-5, "00:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeUtil::getFormatTime(seconds), text);
    // Zeros fill up the front, or the end when the third argument is true; a text longer than the
    // width comes back uncut.
    EXPECT_EQ(TimeUtil::getFormat("11", 7), "0000011");
    EXPECT_EQ(TimeUtil::getFormat("11", 4, true), "1100");
    EXPECT_EQ(TimeUtil::getFormat("12345", 2), "12345");
}
