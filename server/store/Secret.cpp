/*
 * Makes player secrets, checks their shape and compares them with stored digests. Random bytes
 * become hex text for the client, and the same hex helper writes the SHA-256 digest that is kept.
 * A presented secret is checked by hashing it again and comparing the two digests, so the secret
 * itself need not be stored. When OpenSSL fails, the result is nullopt or an empty digest, and an
 * empty digest matches nothing.
 */
#include "server/store/Secret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

#include "engine/core/Log.h"

namespace server::store {
namespace {

// High four bits first, so the byte 0xAF becomes "af" and 16 bytes give 32 digits.
std::string toHex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0xF];
    }
    return out;
}

}  // namespace

std::optional<std::string> newSecret() {
    std::array<unsigned char, kSecretBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        engine::log::error("store: the random generator could not make a player secret");
        return std::nullopt;
    }
    std::string secret = toHex(bytes.data(), bytes.size());
    // OPENSSL_cleanse is used because the compiler may drop a plain memset on a buffer that is not
    // read again.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return secret;
}

bool isSecretText(std::string_view text) {
    if (text.size() != kSecretLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string secretDigest(std::string_view secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        // Never equal to a stored digest, so the secret is refused.
        engine::log::error("store: SHA-256 is not available");
        return {};
    }
    return toHex(digest.data(), length);
}

bool secretMatches(std::string_view secret, std::string_view digest) {
    const std::string computed = secretDigest(secret);
    // An empty digest on both sides would otherwise compare equal over zero bytes. Equal sizes
    // also keep CRYPTO_memcmp within both buffers.
    if (computed.empty() || computed.size() != digest.size()) return false;
    return CRYPTO_memcmp(computed.data(), digest.data(), digest.size()) == 0;
}

}  // namespace server::store
