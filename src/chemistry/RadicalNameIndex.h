#pragma once
// The radical names of a key list (each name after a list separator), kept as a tree of their
// letters, so that the formula reader asks "does a name begin with this text?" and "where is this
// name?" without searching the list for every symbol it reads.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvane {

class RadicalNameIndex {
 public:
  // Indexes keys, unless they are the keys indexed last.
  void Use(const std::string& keys);

  // Whether the list separator followed by text occurs in the keys: some name begins with text.
  bool SomeNameBegins(std::string_view text) const;
  // Position of the separator before the first occurrence of text as a whole name (separator,
  // text, separator), npos when there is none.
  std::size_t NamePosition(std::string_view text) const;

 private:
  struct Node {
    std::size_t namePosition = std::string::npos;  // where the name ending here first stands
    std::vector<std::pair<char, int>> children;
  };
  static constexpr int kNone = -1;

  int Child(int node, char c) const;
  int AddChild(int node, char c);
  // The node of the names that begin with text, kNone when there is none.
  int NodeOf(std::string_view text) const;

  std::string keys_;
  bool indexed_ = false;
  std::vector<Node> nodes_;              // node 0 stands for the empty beginning
  std::array<int, 256> firstLetters_{};  // the children of node 0, by letter
};

}  // namespace torvane
