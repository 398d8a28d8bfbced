#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCipher.h"
#include "engine/crypto/Hex.h"

extern char** environ;

using namespace engine;

namespace {

/// Bytes from a hex literal of the test tables; a malformed literal is a broken test.
std::string fromHex(std::string_view hex) {
    Result<std::string> bytes = Hex::decode(hex);
    if (!bytes) ADD_FAILURE() << "bad hex literal in the test: " << hex;
    return bytes ? bytes.value() : std::string();
}

std::string upperHex(std::string_view bytes) { return Hex::encode(bytes, HexCase::Upper); }

std::string encrypt(std::string_view key, std::string_view plaintext) {
    Result<std::string> sealed = DesCipher::encryptEcb(key, plaintext);
    if (!sealed) {
        ADD_FAILURE() << sealed.error().message;
        return {};
    }
    return sealed.value();
}

std::string randomBytes(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random));
    return bytes;
}

/// A seed drawn afresh for each run and shown on failure, so that a failing run can be repeated.
std::uint32_t freshSeed() { return std::random_device{}(); }

// ---------------------------------------------------------------------------------------------
// DES-ECB

// Published single-block vectors: the worked example of the classic DES walk-through, the
// vector whose ciphertext is all zeros, two of the variable-plaintext known-answer tests for the
// key 0101010101010101, and the three-block ECB example of the DES modes of operation (that
// example has no padding block; encryptEcb adds one, checked below only for its size).
struct BlockVector {
    const char* keyHex;
    const char* plaintextHex;
    const char* ciphertextHex;
};

const BlockVector kPublishedVectors[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"0123456789ABCDEF",
     "4E6F77206973207468652074696D6520666F7220616C6C20",  // "Now is the time for all "
     "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
};

TEST(DesCipherTest, PublishedVectorsEncipherBlockByBlock) {
    for (const BlockVector& v : kPublishedVectors) {
        SCOPED_TRACE(std::string("key ") + v.keyHex + ", plaintext " + v.plaintextHex);
        const std::string key = fromHex(v.keyHex);
        const std::string plaintext = fromHex(v.plaintextHex);
        const std::string sealed = encrypt(key, plaintext);
        // A whole number of blocks gets one more block of padding.
        ASSERT_EQ(sealed.size(), plaintext.size() + 8);
        EXPECT_EQ(upperHex(sealed.substr(0, plaintext.size())), v.ciphertextHex);

        Result<std::string> opened = DesCipher::decryptEcb(key, sealed);
        ASSERT_TRUE(opened) << opened.error().message;
        EXPECT_EQ(opened.value(), plaintext);
    }
}

// Padded answers, produced once by the openssl command line (an independent implementation):
//   printf '<text>' | openssl enc -des-ecb -K <key> -provider legacy -provider default | xxd -p
TEST(DesCipherTest, PaddedKnownAnswers) {
    struct Case {
        const char* keyHex;
        std::string plaintext;
        const char* ciphertextHex;
    };
    const Case cases[] = {
        // Empty text: one block of eight bytes of value 8.
        {"133457799BBCDFF1", "", "FDF2E174492922F8"},
        // Exactly one block: the block, then the same full padding block as for the empty text.
        {"133457799BBCDFF1", fromHex("0123456789ABCDEF"), "85E813540F0AB405FDF2E174492922F8"},
        // 7 bytes: one byte of value 1.
        {"0123456789ABCDEF", "Now is ", "760D86A352B22982"},
        // 17 bytes: two whole blocks and one byte, padded with seven of value 7.
        {"0123456789ABCDEF", "Now is the time f",
         "3FA40E8A984D48156A271787AB8883F9B5370DAD4EE52B5B"},
        // 22 bytes: two bytes of value 2.
        {"0123456789ABCDEF", "Now is the time for al",
         "3FA40E8A984D48156A271787AB8883F90E93F435B19A51CE"},
        // 24 bytes: three blocks and a full padding block.
        {"0123456789ABCDEF", "Now is the time for all ",
         "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53086F9A1D74C94D4E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + c.keyHex + ", " + std::to_string(c.plaintext.size()) +
                     " bytes");
        const std::string key = fromHex(c.keyHex);
        EXPECT_EQ(upperHex(encrypt(key, c.plaintext)), c.ciphertextHex);
        Result<std::string> opened = DesCipher::decryptEcb(key, fromHex(c.ciphertextHex));
        ASSERT_TRUE(opened) << opened.error().message;
        EXPECT_EQ(opened.value(), c.plaintext);
    }
}

// The padding as ECB shows it: each block is enciphered by itself, so the padded last block of
// a text can be rebuilt by enciphering its bytes with the padding written out by hand.
TEST(DesCipherTest, PaddingBlocksMatchHandPaddedText) {
    std::mt19937 random(freshSeed());
    const std::string key = randomBytes(random, 8);
    const std::string fullPadding = encrypt(key, "");
    ASSERT_EQ(fullPadding.size(), 8u);
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string text = randomBytes(random, length);
        const std::string sealed = encrypt(key, text);
        ASSERT_EQ(sealed.size(), (length / 8 + 1) * 8);

        const std::size_t n = 8 - length % 8;  // 1 to 8
        const std::string handPadded = text + std::string(n, static_cast<char>(n));
        // handPadded is whole blocks, so its own encryption is those blocks plus a full padding
        // block; the first part must be the ciphertext of the text.
        const std::string handSealed = encrypt(key, handPadded);
        ASSERT_EQ(handSealed.size(), sealed.size() + 8);
        EXPECT_EQ(handSealed.substr(0, sealed.size()), sealed);
        EXPECT_EQ(handSealed.substr(sealed.size()), fullPadding);
    }
}

TEST(DesCipherTest, RoundTripsEveryLengthAndByte) {
    const std::uint32_t seed = freshSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (std::size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string key = randomBytes(random, 8);
        const std::string text = randomBytes(random, length);
        const std::string sealed = encrypt(key, text);
        EXPECT_EQ(sealed.size(), (length / 8 + 1) * 8);
        if (length >= 8) {
            EXPECT_NE(sealed.substr(0, 8), text.substr(0, 8));
        }
        Result<std::string> opened = DesCipher::decryptEcb(key, sealed);
        ASSERT_TRUE(opened) << opened.error().message;
        EXPECT_EQ(opened.value(), text);
    }
    // Every byte value, NUL and high bytes included, survives.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string key = randomBytes(random, 8);
    Result<std::string> opened = DesCipher::decryptEcb(key, encrypt(key, all));
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_EQ(opened.value(), all);
}

TEST(DesCipherTest, RejectsKeysThatAreNotEightBytes) {
    const std::string block = encrypt("abcdefgh", "text");
    ASSERT_EQ(block.size(), 8u);
    for (std::size_t size : {0u, 1u, 7u, 9u, 16u, 24u}) {
        SCOPED_TRACE("key of " + std::to_string(size) + " bytes");
        const std::string key(size, 'K');
        Result<std::string> sealed = DesCipher::encryptEcb(key, "text");
        ASSERT_FALSE(sealed);
        EXPECT_NE(sealed.error().message.find("8 bytes"), std::string::npos)
            << sealed.error().message;
        Result<std::string> opened = DesCipher::decryptEcb(key, block);
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.error().message.find("8 bytes"), std::string::npos)
            << opened.error().message;
    }
}

TEST(DesCipherTest, RejectsCiphertextThatIsNotWholeBlocks) {
    const std::string sealed = encrypt("abcdefgh", "sixteen byte txt");
    ASSERT_EQ(sealed.size(), 24u);
    for (std::size_t size : {0u, 1u, 7u, 9u, 15u, 23u}) {
        SCOPED_TRACE("ciphertext of " + std::to_string(size) + " bytes");
        Result<std::string> opened = DesCipher::decryptEcb("abcdefgh", sealed.substr(0, size));
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.error().message.find("multiple of 8"), std::string::npos)
            << opened.error().message;
    }
}

// Each block below is enciphered as the first block of a longer text, so its deciphered form is
// exactly the 8 bytes given, and decryptEcb must judge them as the last block.
TEST(DesCipherTest, JudgesThePaddingOfTheLastBlock) {
    struct Case {
        const char* lastBlockHex;
        std::optional<std::string> expected;  // nullopt: invalid padding
    };
    const Case cases[] = {
        {"3132333435363701", std::string("1234567")},
        {"3132333404040404", std::string("1234")},
        {"0808080808080808", std::string()},
        {"3132333435363700", std::nullopt},  // 0 is no padding length
        {"3132333435363709", std::nullopt},  // more than a block
        {"31323334353636FF", std::nullopt},
        {"3132333435360102", std::nullopt},  // the byte before the last is not 2
        {"3132333403020303", std::nullopt},  // one of the three is not 3
        {"0708080808080808", std::nullopt},  // one of the eight is not 8
    };
    const std::string key = "k3y-TEST";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("last block ") + c.lastBlockHex);
        const std::string block = encrypt(key, fromHex(c.lastBlockHex)).substr(0, 8);
        Result<std::string> opened = DesCipher::decryptEcb(key, block);
        if (c.expected) {
            ASSERT_TRUE(opened) << opened.error().message;
            EXPECT_EQ(opened.value(), *c.expected);
        } else {
            ASSERT_FALSE(opened);
            EXPECT_NE(opened.error().message.find("padding"), std::string::npos)
                << opened.error().message;
        }
    }
}

TEST(DesCipherTest, TamperedCiphertextOrWrongKeyNeverGivesThePlaintext) {
    const std::string key = "k3y-TEST";
    const std::string text = "&name=Tom&time=3723";  // 19 bytes: three blocks
    const std::string sealed = encrypt(key, text);
    ASSERT_EQ(sealed.size(), 24u);

    // A flipped bit in the last block garbles the padding.
    std::string tampered = sealed;
    tampered[20] = static_cast<char>(tampered[20] ^ 0x01);
    EXPECT_FALSE(DesCipher::decryptEcb(key, tampered));

    // ECB has no integrity: a flipped bit in an earlier block passes the padding check and
    // garbles just that block. The caller must not take a successful decryption as proof.
    tampered = sealed;
    tampered[3] = static_cast<char>(tampered[3] ^ 0x80);
    Result<std::string> opened = DesCipher::decryptEcb(key, tampered);
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_NE(opened.value().substr(0, 8), text.substr(0, 8));
    EXPECT_EQ(opened.value().substr(8), text.substr(8));

    // A key that differs in a bit DES uses (not a parity bit).
    std::string otherKey = key;
    otherKey[0] = static_cast<char>(otherKey[0] ^ 0x02);
    Result<std::string> wrong = DesCipher::decryptEcb(otherKey, sealed);
    EXPECT_TRUE(!wrong || wrong.value() != text);

    // Parity bits (the lowest bit of each key byte) are ignored by DES.
    std::string parityKey = key;
    parityKey[0] = static_cast<char>(parityKey[0] ^ 0x01);
    EXPECT_EQ(encrypt(parityKey, text), sealed);
}

TEST(DesCipherTest, ErrorsCarryNeitherKeyNorText) {
    const std::string key = "SECRETKEY";  // 9 bytes
    Result<std::string> sealed = DesCipher::encryptEcb(key, "PLAINTEXT");
    ASSERT_FALSE(sealed);
    EXPECT_EQ(sealed.error().message.find("SECRET"), std::string::npos);
    EXPECT_EQ(sealed.error().message.find("PLAIN"), std::string::npos);

    const std::string goodKey = "SECRETKY";
    const std::string block = encrypt(goodKey, fromHex("504C41494E544500")).substr(0, 8);
    Result<std::string> opened = DesCipher::decryptEcb(goodKey, block);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message.find("SECRET"), std::string::npos);
    EXPECT_EQ(opened.error().message.find("PLAIN"), std::string::npos);
}

TEST(DesCipherTest, ConcurrentCallsAgree) {
    const std::string key = "thr3ads!";
    std::vector<std::string> texts;
    std::vector<std::string> expected;
    for (int i = 0; i < 16; ++i) {
        texts.push_back("text number " + std::to_string(i) + std::string(i, '.'));
        expected.push_back(encrypt(key, texts.back()));
    }
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 100; ++round) {
                const std::size_t i = static_cast<std::size_t>((round + t) % 16);
                Result<std::string> sealed = DesCipher::encryptEcb(key, texts[i]);
                if (!sealed || sealed.value() != expected[i]) ++mismatches[t];
                Result<std::string> opened = DesCipher::decryptEcb(key, expected[i]);
                if (!opened || opened.value() != texts[i]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// Without the legacy provider, DES is missing: every call fails with a message, none crashes.
// Runs in a fresh copy of the test program, since the cipher's library context is built once.
TEST(DesCipherDeathTest, MissingLegacyProviderGivesErrors) {
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("OPENSSL_MODULES", "/nonexistent/ossl-modules", 1);
            int status = 0;
            for (int i = 0; i < 2; ++i) {
                Result<std::string> sealed = DesCipher::encryptEcb("abcdefgh", "text");
                Result<std::string> opened =
                    DesCipher::decryptEcb("abcdefgh", std::string(8, '\0'));
                if (sealed || opened) status = 1;
                if (!sealed && sealed.error().message.find("legacy") == std::string::npos)
                    status = 2;
                if (!opened && opened.error().message.find("legacy") == std::string::npos)
                    status = 2;
            }
            // The other primitives need no provider.
            if (Base64::encode("f") != "Zg==") status = 3;
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, previousStyle);
}

// ---------------------------------------------------------------------------------------------
// Base64

TEST(Base64Test, StandardVectorsBothWays) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        // RFC 4648, section 10.
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        // The last two letters of the alphabet, worked out by hand from the bits.
        {"\xFB\xEF\xBE", "++++"},
        {"\xFF\xFF\xFF", "////"},
        {"\xFB\xFF", "+/8="},
        {std::string(3, '\0'), "AAAA"},
        {std::string(1, '\0'), "AA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        Result<std::string> decoded = Base64::decode(c.text);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded.value(), c.bytes);
    }
}

TEST(Base64Test, RoundTripsOnOneLine) {
    const std::uint32_t seed = freshSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (std::size_t length = 0; length <= 100; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string bytes = randomBytes(random, length);
        const std::string text = Base64::encode(bytes);
        ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789+/="),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find('='),
                  length % 3 == 0 ? std::string::npos : text.size() - (3 - length % 3));
        Result<std::string> decoded = Base64::decode(text);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded.value(), bytes);
    }
}

TEST(Base64Test, RejectsMalformedText) {
    const std::string rejected[] = {
        "Zg",        // length not a multiple of 4
        "Zg=",       //
        "Zm9vY",     //
        "Zg===",     //
        "Z===",      // three padding signs
        "====",      //
        "Zg=a",      // padding before data
        "Zg==Zg==",  // padding inside
        "Zm9v\n",    // line break
        "Zm9vYmFy\r\n",
        "Zm 9",  // blank
        "Zm-_",  // URL-safe alphabet
        "Zm9.",  //
        "\xC3\xA9"
        "AA",  // non-ASCII
        std::string("Zm\0v", 4),
        "Zh==",  // leftover bits not zero ("Zg==" is the only form of "f")
        "Zm9=",  // leftover bits not zero ("Zm8=" is the only form of "fo")
    };
    for (const std::string& text : rejected) {
        SCOPED_TRACE("text \"" + text + "\"");
        Result<std::string> decoded = Base64::decode(text);
        EXPECT_FALSE(decoded);
        if (!decoded) {
            EXPECT_NE(decoded.error().message.find("Base64"), std::string::npos);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hexadecimal

TEST(HexTest, EncodesTwoDigitsPerByteInEitherCase) {
    struct Case {
        std::string bytes;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"", "", ""},
        {std::string(1, '\0'), "00", "00"},
        {"\x01\xAB\xFF", "01abff", "01ABFF"},
        {"\x10\x9F", "109f", "109F"},
        {"key", "6b6579", "6B6579"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(Hex::encode(c.bytes), c.lower);
        EXPECT_EQ(Hex::encode(c.bytes, HexCase::Lower), c.lower);
        EXPECT_EQ(Hex::encode(c.bytes, HexCase::Upper), c.upper);
        for (const char* text : {c.lower, c.upper}) {
            Result<std::string> decoded = Hex::decode(text);
            ASSERT_TRUE(decoded) << decoded.error().message;
            EXPECT_EQ(decoded.value(), c.bytes);
        }
    }
    Result<std::string> mixed = Hex::decode("aBcD");
    ASSERT_TRUE(mixed) << mixed.error().message;
    EXPECT_EQ(mixed.value(), "\xAB\xCD");
}

TEST(HexTest, RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (HexCase letters : {HexCase::Lower, HexCase::Upper}) {
        const std::string text = Hex::encode(all, letters);
        ASSERT_EQ(text.size(), 512u);
        EXPECT_EQ(text.find_first_not_of(letters == HexCase::Lower ? "0123456789abcdef"
                                                                   : "0123456789ABCDEF"),
                  std::string::npos);
        Result<std::string> decoded = Hex::decode(text);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded.value(), all);
    }
}

TEST(HexTest, RejectsMalformedText) {
    const std::string rejected[] = {
        "0", "abc", "0g", "g0", " 0", "0 ", "0x00", "-1", "+1", "\xC3\xA9", std::string(2, '\0'),
    };
    for (const std::string& text : rejected) {
        SCOPED_TRACE("text \"" + text + "\"");
        Result<std::string> decoded = Hex::decode(text);
        EXPECT_FALSE(decoded);
        if (!decoded) {
            EXPECT_NE(decoded.error().message.find("hex"), std::string::npos);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Independent checks against the openssl command line

struct CommandRun {
    int exitCode;
    std::string output;
};

/// Runs `openssl` with fixed arguments, feeding `input` (small: under one pipe buffer) to its
/// standard input. nullopt when no openssl program is on the PATH.
std::optional<CommandRun> runOpenssl(std::vector<std::string> arguments, const std::string& input) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0) return CommandRun{-1, "pipe failed"};
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return CommandRun{-1, "pipe failed"};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    arguments.insert(arguments.begin(), "openssl");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (spawned != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        if (spawned == ENOENT) return std::nullopt;
        return CommandRun{-1, "posix_spawnp failed: " + std::to_string(spawned)};
    }

    // An early exit of the child must not kill the test with SIGPIPE.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::size_t sent = 0;
    while (sent < input.size()) {
        const ssize_t n = write(toChild[1], input.data() + sent, input.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    close(toChild[1]);
    std::signal(SIGPIPE, previous);

    CommandRun run{-1, {}};
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fromChild[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> encArguments(const std::string& key, bool decrypt, bool base64) {
    std::vector<std::string> arguments = {"enc",       "-des-ecb", "-K",        upperHex(key),
                                          "-provider", "legacy",   "-provider", "default"};
    if (decrypt) arguments.push_back("-d");
    if (base64) {
        arguments.push_back("-base64");
        arguments.push_back("-A");
    }
    return arguments;
}

std::string withoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

TEST(CryptoCommandLineTest, AgreesWithOpensslOnRandomTexts) {
    const std::uint32_t seed = freshSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> length(0, 50);
    for (int i = 0; i < 8; ++i) {
        const std::string key = randomBytes(random, 8);
        const std::string text = randomBytes(random, i == 0 ? 0 : length(random));
        SCOPED_TRACE("case " + std::to_string(i) + ", " + std::to_string(text.size()) + " bytes");
        const std::string ours = Base64::encode(encrypt(key, text));

        std::optional<CommandRun> sealed = runOpenssl(encArguments(key, false, true), text);
        if (!sealed)
            GTEST_SKIP() << "no openssl program on the PATH (scripts/setup.sh installs it)";
        ASSERT_EQ(sealed->exitCode, 0) << sealed->output;
        EXPECT_EQ(withoutLineEnd(sealed->output), ours);

        std::optional<CommandRun> opened = runOpenssl(encArguments(key, true, true), ours + "\n");
        ASSERT_TRUE(opened);
        ASSERT_EQ(opened->exitCode, 0);
        EXPECT_EQ(opened->output, text);
    }
}

// The score client's sealing, end to end, with the primitives alone: the text
// "&name=<escaped name>&time=<seconds>&stone=<stones>" preceded by its byte count as a 16-bit
// big-endian number, enciphered with DES-ECB and PKCS#5 padding under the 8 bytes of an
// 8-character key text (taken to hexadecimal and back, as the client does), then written in
// Base64. The key is made up per run; the game's own key is a build setting.
TEST(CryptoSealingTest, SealsAScoreAsTheServiceExpects) {
    struct Case {
        const char* plaintext;
        std::size_t sealedBytes;
        std::size_t base64Chars;
        int paddingBytes;  // each of this value
    };
    const Case cases[] = {
        // 33 characters, 35 bytes with the count, padded with five bytes of 5 to 40 bytes, 56
        // Base64 characters ending in "==".
        {"&name=Tom&time=3723&stone=0111111", 40, 56, 5},
        // 38 characters: the count and the text fill five blocks, so a whole block of eight
        // bytes of 8 follows; 48 bytes, 64 Base64 characters, no "=".
        {"&name=Tom%20Lee&time=610&stone=1000001", 48, 64, 8},
    };

    const std::uint32_t seed = freshSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> printable(0x21, 0x7E);
    std::string keyText(8, ' ');
    for (char& c : keyText) c = static_cast<char>(printable(random));

    Result<std::string> keyBytes = Hex::decode(Hex::encode(keyText));
    ASSERT_TRUE(keyBytes) << keyBytes.error().message;
    ASSERT_EQ(keyBytes.value(), keyText);

    for (const Case& c : cases) {
        const std::string text = c.plaintext;
        SCOPED_TRACE(text);
        ASSERT_LT(text.size(), 65536u);
        std::string payload;
        payload += static_cast<char>(text.size() >> 8 & 0xFF);
        payload += static_cast<char>(text.size() & 0xFF);
        payload += text;

        const std::string sealed = encrypt(keyBytes.value(), payload);
        ASSERT_EQ(sealed.size(), c.sealedBytes);
        const std::string data = Base64::encode(sealed);
        ASSERT_EQ(data.size(), c.base64Chars);
        ASSERT_EQ(payload.size() + static_cast<std::size_t>(c.paddingBytes), c.sealedBytes);
        const std::size_t equals = (3 - c.sealedBytes % 3) % 3;
        EXPECT_EQ(data.find('='), equals ? data.size() - equals : std::string::npos) << data;

        // What the service does: Base64, DES, padding, then the count.
        Result<std::string> cipherBytes = Base64::decode(data);
        ASSERT_TRUE(cipherBytes) << cipherBytes.error().message;
        Result<std::string> opened = DesCipher::decryptEcb(keyBytes.value(), cipherBytes.value());
        ASSERT_TRUE(opened) << opened.error().message;
        ASSERT_EQ(opened.value(), payload);
        const std::size_t count = static_cast<unsigned char>(opened.value()[0]) << 8 |
                                  static_cast<unsigned char>(opened.value()[1]);
        EXPECT_EQ(opened.value().substr(2, count), text);

        // The same sealing by the openssl command line, and its view of the padding.
        std::optional<CommandRun> reference =
            runOpenssl(encArguments(keyBytes.value(), false, true), payload);
        if (!reference)
            GTEST_SKIP() << "no openssl program on the PATH (scripts/setup.sh installs it)";
        ASSERT_EQ(reference->exitCode, 0) << reference->output;
        EXPECT_EQ(withoutLineEnd(reference->output), data);

        std::vector<std::string> raw = encArguments(keyBytes.value(), true, false);
        raw.push_back("-nopad");
        std::optional<CommandRun> unpadded = runOpenssl(raw, sealed);
        ASSERT_TRUE(unpadded);
        ASSERT_EQ(unpadded->exitCode, 0);
        ASSERT_EQ(unpadded->output.size(), c.sealedBytes);
        EXPECT_EQ(unpadded->output.substr(0, payload.size()), payload);
        EXPECT_EQ(unpadded->output.substr(payload.size()),
                  std::string(static_cast<std::size_t>(c.paddingBytes),
                              static_cast<char>(c.paddingBytes)));
    }
}

}  // namespace
