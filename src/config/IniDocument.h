#pragma once
// One private-profile (INI) file held line by line, so that a rewrite changes only what was asked.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// One change of a batch (IniDocument::Apply): key=value, or the key deleted.
struct IniEdit {
  std::string section;
  std::string key;
  std::optional<std::string> value;  // nullopt: every line of the key is removed
};

class IniDocument {
 public:
  // Never fails: damaged or binary content parses as far as it can.
  static IniDocument Parse(std::string_view content);

  // Value of key in the first section called section (names compared without regard to ASCII
  // letter case); nullopt when the section or key is missing. The value is the text after the
  // first '=' with blanks and tabs at both ends removed. Does not allocate. The view stays valid
  // until the document is changed or destroyed.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

  // Appends the key names of the first section called section, in file order and spelled as in
  // the file, each followed by a '\0' character, to out.
  void AppendKeyList(std::string_view section, std::string& out) const;

  // The number of key lines of the first section called section (0 when it is missing).
  std::size_t KeyCount(std::string_view section) const;

  // Writes key=value: in place over the first existing key, otherwise as a new line after the
  // section's last non-blank line, or in a new section at the end of the file. Returns false,
  // changing nothing, when a name or value could not be read back as written.
  [[nodiscard]] bool SetValue(std::string_view section, std::string_view key,
                              std::string_view value);

  // Removes every line of key in the first section called section.
  void DeleteKey(std::string_view section, std::string_view key);

  // Removes every section called section with all its lines.
  void DeleteSection(std::string_view section);

  // Makes the edits in order, with the very result of SetValue and DeleteKey called one after
  // the other, but scanning the file once instead of once per edit. Returns false, changing
  // nothing, when one of them could not be read back as written.
  [[nodiscard]] bool Apply(const std::vector<IniEdit>& edits);

  // The length of the whole file in bytes.
  std::size_t Size() const { return text_->size(); }

  // The whole file: untouched lines byte for byte as read, in the file's own line ending.
  std::string Serialize() const;
  // The same, without a copy.
  const std::string& Content() const { return *text_; }

 private:
  struct Line {
    std::size_t begin;         // offset of the first character in text_
    std::size_t length;        // without the line ending
    std::size_t endingLength;  // 0 (last line without line end), 1 (LF) or 2 (CR LF)
  };
  struct KeyLine {
    std::string_view name;
    std::string_view value;
    std::size_t line;
    std::size_t section;
  };
  struct Section {
    std::string_view name;
    std::size_t headerLine;
    std::size_t endLine;  // one past the section's last line
    std::size_t lastNonBlankLine;
    std::size_t firstKey;  // the section's key lines are keys_[firstKey, endKey)
    std::size_t endKey;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  class Batch;

  IniDocument() = default;

  void Rebuild(std::string text);
  void ScanLines();
  void ScanLine(std::size_t lineNumber);
  void BuildIndexes();
  std::size_t SectionSlot(std::string_view name) const;
  std::size_t KeySlot(std::size_t section, std::string_view name) const;
  std::size_t FindSection(std::string_view name) const;
  std::size_t FindKey(std::size_t section, std::string_view name) const;
  std::string_view LineText(std::size_t lineNumber) const;
  std::string_view Ending() const;
  std::string_view EndingToAddAfter(std::size_t lineNumber) const;
  std::size_t Offset(std::string_view part) const;
  void Splice(std::size_t begin, std::size_t end, std::string_view replacement);
  void RemoveLines(const std::vector<bool>& removed);

  // Immutable once built and shared between copies, so the views below stay valid on copy or move.
  std::shared_ptr<const std::string> text_;
  std::size_t bodyBegin_ = 0;  // past a UTF-8 byte-order mark
  bool crLf_ = false;
  std::vector<Line> lines_;
  std::vector<Section> sections_;  // every section, duplicates included, in file order
  std::vector<KeyLine> keys_;      // every key line of every section, in file order
  // Hash tables with open addressing, built once per text: a slot holds 1 + the index of the
  // first section of a name (of the first key of a name in a section), 0 marks a free slot.
  std::vector<std::size_t> sectionSlots_;
  std::vector<std::size_t> keySlots_;
};

}  // namespace torvane
