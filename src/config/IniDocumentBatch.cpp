// IniDocument::Apply: a batch of writes made on a linked list of the file's lines, so that each
// costs a few lookups instead of a rescan of the whole file, and the text is built and indexed
// once at the end. Each step does what SetValue or DeleteKey does to the text, so that a batch
// gives the file byte for byte as those calls one after the other would.

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/IniDocument.h"
#include "config/IniStorable.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// What stays of a key line when its value is replaced: up to the first character of the value
// after the "=" and the blanks and tabs behind it (the whole line when the value is blank).
std::string_view ValuePrefix(std::string_view line) {
  std::size_t at = line.find('=') + 1;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
    ++at;
  return line.substr(0, at);
}

}  // namespace

class IniDocument::Batch {
 public:
  explicit Batch(const IniDocument& document);

  void Set(std::string_view section, std::string_view key, std::string_view value);
  void Delete(std::string_view section, std::string_view key);
  std::string Text() const;

 private:
  struct Node {
    std::string_view text;    // into the document's text or into owned_
    std::string_view ending;  // "", "\n" or "\r\n"
    std::size_t prev = kNone;
    std::size_t next = kNone;
    bool removed = false;
  };
  // A section the batch has touched: the first one of its name.
  struct SectionState {
    std::vector<std::size_t> nonBlank;  // the header, then its non-blank lines in file order
    std::unordered_map<std::string, std::vector<std::size_t>> keys;  // lower-case name: lines
  };

  SectionState* Find(std::string_view section);
  std::size_t LastLive();
  std::size_t LastNonBlank(SectionState& section);
  std::string_view Own(std::string text);
  std::string_view Ending() const { return crLf_ ? "\r\n" : "\n"; }
  void EndLine(std::size_t node);
  std::size_t InsertAfter(std::size_t node, std::string text, std::string_view ending);

  const IniDocument& document_;
  std::vector<Node> nodes_;        // the document's lines first, by their numbers; new lines behind
  std::deque<std::string> owned_;  // a deque: growing it moves no text a node points to
  std::size_t head_ = kNone;
  std::size_t tail_ = kNone;  // the last node of the list, or one before removed ones
  std::unordered_map<std::string, SectionState> sections_;
  bool crLf_;
  bool anyEnded_;
};

IniDocument::Batch::Batch(const IniDocument& document)
    : document_(document), crLf_(document.crLf_), anyEnded_(false) {
  const std::string_view text = *document.text_;
  nodes_.reserve(document.lines_.size());
  for (std::size_t i = 0; i < document.lines_.size(); ++i) {
    const Line& line = document.lines_[i];
    Node node;
    node.text = text.substr(line.begin, line.length);
    node.ending = text.substr(line.begin + line.length, line.endingLength);
    node.prev = i == 0 ? kNone : i - 1;
    node.next = i + 1 < document.lines_.size() ? i + 1 : kNone;
    anyEnded_ = anyEnded_ || line.endingLength > 0;
    nodes_.push_back(node);
  }
  if (!nodes_.empty()) {
    head_ = 0;
    tail_ = nodes_.size() - 1;
  }
}

IniDocument::Batch::SectionState* IniDocument::Batch::Find(std::string_view section) {
  std::string name = LowerCase(section);
  if (const auto known = sections_.find(name); known != sections_.end()) return &known->second;
  const std::size_t found = document_.FindSection(section);
  if (found == kNone) return nullptr;
  const Section& original = document_.sections_[found];
  SectionState state;
  state.nonBlank.push_back(original.headerLine);
  for (std::size_t line = original.headerLine + 1; line < original.endLine; ++line) {
    if (!TrimBlanksAndTabs(document_.LineText(line)).empty()) state.nonBlank.push_back(line);
  }
  for (std::size_t key = original.firstKey; key < original.endKey; ++key) {
    state.keys[LowerCase(document_.keys_[key].name)].push_back(document_.keys_[key].line);
  }
  return &sections_.emplace(std::move(name), std::move(state)).first->second;
}

// A section's header is never removed: a key line is, and the search stops at the header.
std::size_t IniDocument::Batch::LastNonBlank(SectionState& section) {
  while (nodes_[section.nonBlank.back()].removed)
    section.nonBlank.pop_back();
  return section.nonBlank.back();
}

std::size_t IniDocument::Batch::LastLive() {
  while (tail_ != kNone && nodes_[tail_].removed)
    tail_ = nodes_[tail_].prev;
  return tail_;
}

std::string_view IniDocument::Batch::Own(std::string text) {
  return owned_.emplace_back(std::move(text));
}

// A line is appended to: the last line of the file gets its line end first (EndingToAddAfter).
// When it is the file's only line, it becomes the first with a line end, which decides the
// ending of the lines added after it.
void IniDocument::Batch::EndLine(std::size_t node) {
  Node& line = nodes_[node];
  if (!line.ending.empty()) return;
  line.ending = line.text.ends_with('\r') ? "\r\n" : Ending();
  if (!anyEnded_) crLf_ = line.ending.size() == 2;
  anyEnded_ = true;
}

std::size_t IniDocument::Batch::InsertAfter(std::size_t node, std::string text,
                                            std::string_view ending) {
  const std::size_t added = nodes_.size();
  Node line;
  line.text = Own(std::move(text));
  line.ending = ending;
  line.prev = node;
  line.next = node == kNone ? head_ : nodes_[node].next;
  nodes_.push_back(line);
  if (line.next != kNone) nodes_[line.next].prev = added;
  if (node == kNone) {
    head_ = added;
  } else {
    nodes_[node].next = added;
  }
  if (node == tail_ || tail_ == kNone) tail_ = added;
  anyEnded_ = true;
  return added;
}

void IniDocument::Batch::Set(std::string_view section, std::string_view key,
                             std::string_view value) {
  const std::string_view ending = Ending();  // as SetValue takes it, before any line is ended
  std::string line = std::string(key) + "=" + std::string(value);
  SectionState* found = Find(section);
  if (found == nullptr) {
    const std::size_t last = LastLive();
    if (last != kNone) EndLine(last);
    const std::size_t header = InsertAfter(last, "[" + std::string(section) + "]", ending);
    const std::size_t added = InsertAfter(header, std::move(line), ending);
    SectionState state;
    state.nonBlank = {header, added};
    state.keys[LowerCase(key)].push_back(added);
    sections_.emplace(LowerCase(section), std::move(state));
    return;
  }
  std::vector<std::size_t>& lines = found->keys[LowerCase(key)];
  if (!lines.empty()) {
    Node& first = nodes_[lines.front()];
    first.text = Own(std::string(ValuePrefix(first.text)) + std::string(value));
    return;
  }
  const std::size_t last = LastNonBlank(*found);
  EndLine(last);
  const std::size_t added = InsertAfter(last, std::move(line), ending);
  found->nonBlank.push_back(added);
  lines.push_back(added);
}

void IniDocument::Batch::Delete(std::string_view section, std::string_view key) {
  SectionState* found = Find(section);
  if (found == nullptr) return;
  const auto lines = found->keys.find(LowerCase(key));
  if (lines == found->keys.end()) return;
  for (const std::size_t node : lines->second)
    nodes_[node].removed = true;
  lines->second.clear();
}

std::string IniDocument::Batch::Text() const {
  std::string text(*document_.text_, 0, document_.bodyBegin_);
  text.reserve(document_.text_->size() + owned_.size() * 32);
  for (std::size_t node = head_; node != kNone; node = nodes_[node].next) {
    if (nodes_[node].removed) continue;
    text.append(nodes_[node].text).append(nodes_[node].ending);
  }
  return text;
}

bool IniDocument::Apply(const std::vector<IniEdit>& edits) {
  for (const IniEdit& edit : edits) {
    if (edit.value && (edit.section.empty() || RefusedInSection(edit.section) || edit.key.empty() ||
                       RefusedInKey(edit.key) || RefusedInValue(*edit.value))) {
      return false;
    }
  }
  if (edits.empty()) return true;
  Batch batch(*this);
  for (const IniEdit& edit : edits) {
    if (edit.value) {
      batch.Set(edit.section, edit.key, *edit.value);
    } else {
      batch.Delete(edit.section, edit.key);
    }
  }
  Rebuild(batch.Text());
  return true;
}

}  // namespace torvane
