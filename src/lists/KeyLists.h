#pragma once
// The key lists the program keeps from the database between its reads: the subcategories of the
// Constants, Examples and Contributed categories (what their menus show) and the radical names
// the formula reader may expand. Read once and then shared, unchanged, by every reader until the
// database changes and they are read again.
//
//   std::shared_ptr<const KeyLists> keys = ReadKeyLists(ini, files);
//   DataLists::KeysOf(keys->constants);  // {"Physical", "Metals", ...}

#include <cstddef>
#include <memory>
#include <string>

namespace torvane {

class IniAccess;
struct ProgramFiles;

struct KeyLists {
  // Each a key list: the names in file order, each followed by a list separator, then one more.
  std::string constants;
  std::string examples;
  std::string contributed;
  // The main file's radical names and then the contributed ones, each between list separators.
  std::string radicals;
  std::size_t constantRadicalsLength = 0;  // the main file's part of radicals
};

// The key lists as the files hold them now.
std::shared_ptr<const KeyLists> ReadKeyLists(IniAccess& ini, const ProgramFiles& files);

}  // namespace torvane
