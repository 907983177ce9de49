#include "chemistry/RadicalNameIndex.h"

#include "text/TextBasics.h"

namespace torvane {
namespace {

// Position of the separator that begins the first occurrence of separator + text in keys. The
// search runs on text: a separator stands before every name, so a search on it would stop at each.
std::size_t FindAfterSeparator(std::string_view keys, std::string_view text) {
  for (std::size_t at = keys.find(text, 1); at != std::string_view::npos;
       at = keys.find(text, at + 1)) {
    if (keys[at - 1] == kListSeparator) return at - 1;
  }
  return std::string_view::npos;
}

// A text without a separator can only match within one name; an empty one, or one with a
// separator that may run over the end of a name into the next, is searched for as it stands.
bool IsSearchedAsItStands(std::string_view text) {
  // A plain loop: the texts are a few letters, for which a library search costs more than it scans.
  for (const char c : text) {
    if (c == kListSeparator) return true;
  }
  return text.empty();
}

unsigned char Slot(char c) {
  return static_cast<unsigned char>(c);
}

}  // namespace

void RadicalNameIndex::Use(const std::string& keys) {
  if (indexed_ && keys == keys_) return;
  keys_ = keys;
  indexed_ = true;
  nodes_.assign(1, Node{});
  firstLetters_.fill(kNone);
  for (std::size_t separator = keys_.find(kListSeparator); separator != std::string::npos;) {
    const std::size_t next = keys_.find(kListSeparator, separator + 1);
    const std::size_t end = next == std::string::npos ? keys_.size() : next;
    int node = 0;
    for (std::size_t i = separator + 1; i < end; ++i)
      node = AddChild(node, keys_[i]);
    // A name runs to the next separator; text at the very end is the beginning of none.
    if (next != std::string::npos && node != 0 &&
        nodes_[static_cast<std::size_t>(node)].namePosition == std::string::npos) {
      nodes_[static_cast<std::size_t>(node)].namePosition = separator;
    }
    separator = next;
  }
}

int RadicalNameIndex::Child(int node, char c) const {
  if (node == 0) return firstLetters_[Slot(c)];
  for (const auto& [letter, child] : nodes_[static_cast<std::size_t>(node)].children) {
    if (letter == c) return child;
  }
  return kNone;
}

int RadicalNameIndex::AddChild(int node, char c) {
  if (const int child = Child(node, c); child != kNone) return child;
  const int child = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  if (node == 0) {
    firstLetters_[Slot(c)] = child;
  } else {
    nodes_[static_cast<std::size_t>(node)].children.emplace_back(c, child);
  }
  return child;
}

int RadicalNameIndex::NodeOf(std::string_view text) const {
  int node = 0;
  for (const char c : text) {
    node = Child(node, c);
    if (node == kNone) return kNone;
  }
  return node;
}

bool RadicalNameIndex::SomeNameBegins(std::string_view text) const {
  if (IsSearchedAsItStands(text)) return FindAfterSeparator(keys_, text) != std::string_view::npos;
  return NodeOf(text) != kNone;
}

std::size_t RadicalNameIndex::NamePosition(std::string_view text) const {
  if (IsSearchedAsItStands(text)) {
    return FindAfterSeparator(keys_, std::string(text) + kListSeparator);
  }
  const int node = NodeOf(text);
  return node == kNone ? std::string::npos : nodes_[static_cast<std::size_t>(node)].namePosition;
}

}  // namespace torvane
