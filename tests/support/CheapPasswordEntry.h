#pragma once
// A password entry that costs microseconds to check (Argon2id at its smallest limits), for tests
// that check passwords again and again: the program's own limits cost tens of milliseconds each.

#include <sodium.h>

#include <array>
#include <string>

namespace torvane::testing_support {

inline std::string CheapPasswordEntry(const std::string& password) {
  std::array<char, crypto_pwhash_STRBYTES> entry{};
  if (sodium_init() < 0 || crypto_pwhash_str_alg(entry.data(), password.data(), password.size(),
                                                 crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                                 crypto_pwhash_argon2id_MEMLIMIT_MIN,
                                                 crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return "";
  }
  return entry.data();
}

}  // namespace torvane::testing_support
