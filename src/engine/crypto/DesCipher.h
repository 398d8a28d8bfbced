#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Single DES in ECB mode with PKCS#5 padding, as the score service expects. Texts are byte
/// strings held in std::string; nothing here is printable or NUL-terminated by necessity.
///
/// DES is a legacy cipher that OpenSSL 3 keeps in its "legacy" provider. The cipher runs in a
/// private library context of its own holding the "legacy" and "default" providers, so the rest
/// of the program keeps the default context untouched. That context is built on first use (safe
/// from any thread) and freed at exit. If the legacy provider cannot be loaded, every call
/// returns an Error saying so.
///
/// No key and no plaintext ever appears in an Error message.
class DesCipher {
public:
    static constexpr std::size_t kKeySize = 8;
    static constexpr std::size_t kBlockSize = 8;

    /// Pads `plaintext` with n bytes of value n (n from 1 to 8) to the next multiple of 8 and
    /// enciphers each 8-byte block by itself with the 8-byte key `key8`. The result is 8 to 8
    /// bytes longer than the plaintext. Fails if the key is not exactly 8 bytes.
    static Result<std::string> encryptEcb(std::string_view key8, std::string_view plaintext);

    /// Undoes encryptEcb. Fails if the key is not exactly 8 bytes, if the ciphertext is empty or
    /// not a multiple of 8 bytes, or if the padding of the deciphered text is not valid (a
    /// tampered ciphertext or a wrong key, most of the time).
    static Result<std::string> decryptEcb(std::string_view key8, std::string_view ciphertext);
};

}  // namespace engine
