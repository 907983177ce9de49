#pragma once
// The stored form of a password: an Argon2id hash with a fresh salt, marked "$argon2id$". An
// entry without that marking is a plain password from an older file; it still matches, compared
// in constant time, and is then to be stored hashed.

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

inline constexpr std::string_view kHashedEntryMark = "$argon2id$";

struct PasswordCheck {
  bool matches = false;
  bool legacy = false;  // the entry is a plain password: store it hashed once it matched
};

// The entry to store for password (Argon2id, interactive limits, fresh salt); nullopt when the
// hash could not be computed (out of memory). Costs tens of milliseconds.
std::optional<std::string> HashPassword(std::string_view password);

// Whether password matches a stored entry, hashed or plain. Costs as much as hashing for a
// hashed entry.
PasswordCheck CheckPassword(std::string_view password, const std::string& entry);

bool IsHashedEntry(std::string_view entry);

// Equality in time that does not depend on where two texts differ, nor on whether their lengths
// do.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// Overwrites a password's text in memory (in a way the compiler cannot drop) and empties it.
void WipeSecret(std::string& secret);

}  // namespace torvane
