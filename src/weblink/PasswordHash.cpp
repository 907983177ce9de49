/*
 * Hashes, checks and wipes passwords with libsodium. Every function that hashes or compares first
 * makes sure the library is initialised, and gives no hash or no match if that failed.
 * CheckPassword chooses by the entry's mark between the Argon2id verification and the
 * constant-time comparison of plain texts.
 */
#include "weblink/PasswordHash.h"

#include <sodium.h>

#include <array>

namespace torvane {
namespace {

bool SodiumReady() {
  // The static runs sodium_init once, even with several threads arriving together, and keeps the
  // result. sodium_init returns 1 when the library was already initialised, so only a negative
  // value is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

Digest DigestOf(std::string_view text) {
  Digest digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
  return digest;
}

}  // namespace

bool IsHashedEntry(std::string_view entry) {
  return entry.starts_with(kHashedEntryMark);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (!SodiumReady()) return false;
  // sodium_memcmp needs equal lengths: comparing digests keeps the time independent of both
  // the contents and the lengths.
  const Digest da = DigestOf(a);
  const Digest db = DigestOf(b);
  return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

void WipeSecret(std::string& secret) {
  // Wiped before clear(), which sets the size to 0 and would leave nothing to overwrite.
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

std::optional<std::string> HashPassword(std::string_view password) {
  if (!SodiumReady()) return std::nullopt;
  std::array<char, crypto_pwhash_STRBYTES> entry{};
  if (crypto_pwhash_str(entry.data(), password.data(), password.size(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  std::string text(entry.data());
  if (!IsHashedEntry(text)) return std::nullopt;  // the default algorithm must stay Argon2id
  return text;
}

PasswordCheck CheckPassword(std::string_view password, const std::string& entry) {
  if (!SodiumReady()) return {};
  // legacy is set whether or not the password matched, so a caller must look at matches before
  // storing a new hash.
  if (!IsHashedEntry(entry)) return {ConstantTimeEquals(password, entry), true};
  const bool matches =
      crypto_pwhash_str_verify(entry.c_str(), password.data(), password.size()) == 0;
  return {matches, false};
}

}  // namespace torvane
