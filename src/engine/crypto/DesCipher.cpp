/*
 * Enciphers and deciphers byte strings with single DES through OpenSSL's EVP interface. Both
 * public calls go to run(), which differs between the directions only by a flag: it checks the
 * sizes, asks backend() for the shared cipher, then initialises, updates and finalises a context
 * made for that one call. The cipher comes from a DesBackend built once and only read afterwards.
 * A failed setup is kept there as text, so later calls return the same error without trying again.
 */
#include "engine/crypto/DesCipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

/// The oldest OpenSSL error of this thread as one line, and an empty error queue afterwards.
std::string takeOpenSslError() {
    // Takes the oldest entry off the queue; 0 means that the queue was empty.
    unsigned long code = ERR_get_error();
    std::string text;
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text = buffer;
    }
    ERR_clear_error();
    return text.empty() ? std::string("no OpenSSL error recorded") : text;
}

/// The private library context with the providers and the fetched DES-ECB cipher.
class DesBackend {
public:
    // Each failure returns early with a message and leaves the later handles null. The object
    // still counts as constructed, so the destructor runs and has to cope with any prefix of these
    // steps.
    DesBackend() {
        context_ = OSSL_LIB_CTX_new();
        if (context_ == nullptr) {
            failure_ = "DES-ECB unavailable: cannot create an OpenSSL library context (" +
                       takeOpenSslError() + ")";
            return;
        }
        legacy_ = OSSL_PROVIDER_load(context_, "legacy");
        if (legacy_ == nullptr) {
            failure_ = "DES-ECB unavailable: the OpenSSL \"legacy\" provider cannot be loaded (" +
                       takeOpenSslError() + ")";
            return;
        }
        // Loading a provider explicitly turns off OpenSSL's automatic fallback to the default one
        // in this context, so it has to be loaded by hand as well.
        default_ = OSSL_PROVIDER_load(context_, "default");
        if (default_ == nullptr) {
            failure_ = "DES-ECB unavailable: the OpenSSL \"default\" provider cannot be loaded (" +
                       takeOpenSslError() + ")";
            return;
        }
        cipher_ = EVP_CIPHER_fetch(context_, "DES-ECB", nullptr);
        if (cipher_ == nullptr) {
            failure_ =
                "DES-ECB unavailable: the cipher cannot be fetched from the OpenSSL legacy "
                "provider (" +
                takeOpenSslError() + ")";
        }
    }

    // Releases in reverse order of creation, since the cipher belongs to a provider and the
    // providers to the context. The two free calls accept null; the unloads are guarded.
    ~DesBackend() {
        EVP_CIPHER_free(cipher_);
        if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
        if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
        OSSL_LIB_CTX_free(context_);
    }

    // A copy would free the same handles a second time.
    DesBackend(const DesBackend&) = delete;
    DesBackend& operator=(const DesBackend&) = delete;

    /// The cipher, or nullptr when it is unavailable (failure() says why).
    const EVP_CIPHER* cipher() const { return cipher_; }
    const std::string& failure() const { return failure_; }

private:
    OSSL_LIB_CTX* context_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    EVP_CIPHER* cipher_ = nullptr;
    std::string failure_;
};

/// Built once, on first use, by whichever thread comes first; destroyed at exit, before
/// OpenSSL's own clean-up (which was registered while it was being built).
const DesBackend& backend() {
    static const DesBackend instance;
    return instance;
}

// Lets run() return from any point after creating its context without freeing it by hand.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

/// Wipes and drops a partly written output so that no deciphered byte outlives a failure.
Error fail(std::string& output, std::string message) {
    // Must come before clear(), which sets the size to 0 and leaves the old bytes in the buffer.
    // OPENSSL_cleanse is a wipe that the compiler does not drop as a dead store.
    if (!output.empty()) OPENSSL_cleanse(output.data(), output.size());
    output.clear();
    return Error{std::move(message)};
}

/// Runs one whole encryption (encrypt = 1) or decryption (encrypt = 0) with PKCS#5 padding.
Result<std::string> run(int encrypt, std::string_view key8, std::string_view input) {
    const char* what = encrypt ? "DES-ECB encryption" : "DES-ECB decryption";
    if (key8.size() != DesCipher::kKeySize) {
        return Error{std::string(what) + ": the key must be exactly 8 bytes, not " +
                     std::to_string(key8.size())};
    }
    // EVP counts lengths in int. Keeping one block back means that even the padded output, up to 8
    // bytes longer, still fits.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - DesCipher::kBlockSize) {
        return Error{std::string(what) + ": the input is too long"};
    }
    // Only decryption has this rule: an empty plaintext is fine and enciphers to one block of
    // padding, whereas a 12-byte ciphertext is refused (12 % 8 = 4).
    if (!encrypt && (input.empty() || input.size() % DesCipher::kBlockSize != 0)) {
        return Error{std::string(what) + ": the ciphertext must be a non-empty multiple of 8 " +
                     "bytes, not " + std::to_string(input.size())};
    }
    const DesBackend& des = backend();
    if (des.cipher() == nullptr) return Error{des.failure()};

    std::string output;
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        return fail(output, std::string(what) + ": cannot create a cipher context (" +
                                takeOpenSslError() + ")");
    }
    // OpenSSL reads 8 key bytes from the bare pointer, which is why the size was checked first.
    // ECB has no initialisation vector, hence the nullptr after the key.
    if (EVP_CipherInit_ex2(context.get(), des.cipher(), bytes(key8), nullptr, encrypt, nullptr) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1) {
        return fail(output,
                    std::string(what) + ": cannot set up the cipher (" + takeOpenSslError() + ")");
    }
    // Room for the largest result, trimmed at the end. Enciphering 13 bytes reserves 21; the
    // update writes 8 and the final step 8, giving 16. Deciphering those 16 writes 8, then 5.
    output.resize(input.size() + DesCipher::kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), bytes(output), &written, bytes(input),
                         static_cast<int>(input.size())) != 1) {
        return fail(output, std::string(what) + " failed (" + takeOpenSslError() + ")");
    }
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), bytes(output) + written, &last) != 1) {
        // Taken even though the decryption message leaves it out, because this also empties the
        // thread's error queue.
        std::string reason = takeOpenSslError();
        if (!encrypt) {
            return fail(output, std::string(what) +
                                    ": the padding is not valid (wrong key or damaged "
                                    "ciphertext)");
        }
        return fail(output, std::string(what) + " failed (" + reason + ")");
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return output;
}

}  // namespace

Result<std::string> DesCipher::encryptEcb(std::string_view key8, std::string_view plaintext) {
    return run(1, key8, plaintext);
}

Result<std::string> DesCipher::decryptEcb(std::string_view key8, std::string_view ciphertext) {
    return run(0, key8, ciphertext);
}

}  // namespace engine
