#pragma once
// Player secrets: the credential the server issues to each player next to the id the device
// chose. A secret is 128 random bits from the system's cryptographic generator, written as
// 32 lower-case hex digits; the store keeps only its SHA-256 digest (64 hex digits), so the
// data folder never holds anything a client could send. A secret is never logged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server::store {

inline constexpr std::size_t kSecretBytes = 16;
inline constexpr std::size_t kSecretLength = 2 * kSecretBytes;  // hex digits

// A new secret; nullopt (after one error line) when the generator fails.
std::optional<std::string> newSecret();

// True for text shaped like a secret: kSecretLength lower-case hex digits.
bool isSecretText(std::string_view text);

// The SHA-256 digest of `secret` as 64 lower-case hex digits.
std::string secretDigest(std::string_view secret);

// Whether `secret` is the one whose digest is `digest`, in time that depends only on the
// lengths, never on where the two first differ.
bool secretMatches(std::string_view secret, std::string_view digest);

}  // namespace server::store
