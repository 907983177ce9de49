#pragma once
// The default database as shipped in data/, for the tests and benchmarks of that file itself.

#include <fstream>
#include <iterator>
#include <string>

namespace torvane::testing_support {

inline const std::string kShippedDatabasePath =
    std::string(TORVANE_SOURCE_DIR) + "/data/TORVANE.INI";

inline std::string ShippedDatabaseText() {
  std::ifstream file(kShippedDatabasePath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace torvane::testing_support
