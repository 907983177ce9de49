#pragma once
// The value of a bracketed constant name: a memory of that formula first, then the constants of
// the main file, then the contributed values, each searched through its kept key list.

#include <string>
#include <string_view>

namespace torvane {

class DatabaseLists;
class IniAccess;
class MemoryLookup;
struct ProgramFiles;

class ConstantLookup {
 public:
  ConstantLookup(IniAccess& ini, const ProgramFiles& files, const DatabaseLists& lists)
      : ini_(ini), files_(files), lists_(lists) {}

  // The value of name ("<NA>"), "" when there is none. memoryIndex receives the number of the
  // memory that answered, 0 when none did.
  std::string ResolveConstant(std::string_view name, int& memoryIndex,
                              const MemoryLookup& memories);
  // The value of name in category, walking its subcategories in keyList: a prefix-less
  // subcategory that holds the name wins if it comes first; the first subcategory whose prefix
  // starts the name ends the walk (name loses the prefix, subcategory becomes that one).
  std::string FindConstant(std::string_view category, const std::string& keyList,
                           std::string& subcategory, std::string& name);

 private:
  IniAccess& ini_;
  const ProgramFiles& files_;
  const DatabaseLists& lists_;
};

}  // namespace torvane
