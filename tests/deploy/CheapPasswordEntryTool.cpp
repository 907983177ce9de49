// Prints a password entry that is cheap to check, for the deployment tests that register their
// users by writing the password file before the servers start.
// Usage: torvane_cheap_password_entry PASSWORD

#include <cstdio>
#include <string>

#include "support/CheapPasswordEntry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: torvane_cheap_password_entry PASSWORD\n", stderr);
    return 2;
  }
  const std::string entry = torvane::testing_support::CheapPasswordEntry(argv[1]);
  if (entry.empty()) return 1;
  std::puts(entry.c_str());
  return 0;
}
