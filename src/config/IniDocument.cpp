/*
 * Holds an INI file as its exact text plus tables of lines, sections and keys that point into it.
 * Rebuild scans the text line by line and then enters the names in two hash tables, which the
 * lookups use. SetValue and the deletions do not patch the tables: they compose a new text and
 * hand it to Rebuild, so positions, views and references taken from the tables do not outlive an
 * edit. Bytes outside the edited place, comments and odd lines included, stay as they were.
 */
#include "config/IniDocument.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "config/IniStorable.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsStorableKey(std::string_view key) {
  return !key.empty() && !RefusedInKey(key);
}

bool IsStorableSection(std::string_view section) {
  return !section.empty() && !RefusedInSection(section);
}

bool IsStorableValue(std::string_view value) {
  // An empty value may be stored, while an empty key or section name may not.
  return !RefusedInValue(value);
}

// FNV-1a over the ASCII lower case, its high bits folded down since the tables use the low ones.
std::size_t HashName(std::string_view name, std::uint64_t seed) {
  // Hashing the lower case keeps the hash in step with EqualsIgnoringCase: names that differ only
  // in ASCII case must start their probe at the same slot, or lookups would miss them.
  std::uint64_t hash = 14695981039346656037ULL ^ seed;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// Spreads the keys of different sections over the one key table.
std::uint64_t SectionSeed(std::size_t section) {
  return section * 0x9E3779B97F4A7C15ULL;
}

// A power of two at least twice the entries, so that a probe always reaches a free slot.
std::size_t TableSize(std::size_t entries) {
  // Five entries need at least 10 slots and get 16; none at all still gets 8, so a lookup in an
  // empty table ends at a free slot.
  std::size_t size = 8;
  while (size < 2 * entries)
    size *= 2;
  return size;
}

// Linear probing: the slot holding a matching entry, or the free slot where it would go.
template <typename Matches>
std::size_t Probe(const std::vector<std::size_t>& slots, std::size_t hash, Matches matches) {
  // The mask replaces a modulo and works only because the size is a power of two.
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    // Slots hold the entry's index plus one, which leaves 0 to mean free.
    if (slots[i] == 0 || matches(slots[i] - 1)) return i;
  }
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view content) {
  IniDocument document;
  document.Rebuild(std::string(content));
  return document;
}

void IniDocument::Rebuild(std::string text) {
  // Section names, key names and values are views into this string. It is held through a shared
  // pointer so that its characters stay in place when the document is copied or moved.
  text_ = std::make_shared<const std::string>(std::move(text));
  lines_.clear();
  sections_.clear();
  keys_.clear();
  ScanLines();
  BuildIndexes();
}

void IniDocument::ScanLines() {
  const std::string_view text = *text_;
  bodyBegin_ = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t pos = bodyBegin_;
  while (pos < text.size()) {
    const std::size_t lineFeed = text.find('\n', pos);
    std::size_t end = lineFeed == text.npos ? text.size() : lineFeed;
    const std::size_t next = lineFeed == text.npos ? text.size() : lineFeed + 1;
    // Only a CR directly before the LF belongs to the line end. The line "a=1" with CR LF gets
    // length 3 and ending 2; a last line without LF gets ending 0 and keeps a CR in its text.
    if (lineFeed != text.npos && end > pos && text[end - 1] == '\r') --end;
    lines_.push_back({pos, end - pos, next - end});
    ScanLine(lines_.size() - 1);
    pos = next;
  }
  const auto firstEnded = std::find_if(lines_.begin(), lines_.end(),
                                       [](const Line& line) { return line.endingLength > 0; });
  // The first line that has an ending decides the style of added lines; a text without any gets
  // plain LF.
  crLf_ = firstEnded != lines_.end() && firstEnded->endingLength == 2;
}

void IniDocument::ScanLine(std::size_t lineNumber) {
  const std::string_view line = LineText(lineNumber);
  const std::string_view body = TrimBlanksAndTabs(line);
  if (!body.empty() && body.front() == '[') {
    // For "[ab]" the bracket is found at 3, giving 2 characters. With no closing bracket the count
    // is huge and substr takes the rest of the line.
    const std::string_view name = TrimBlanksAndTabs(body.substr(1, body.find(']', 1) - 1));
    sections_.push_back({name, lineNumber, lineNumber + 1, lineNumber, keys_.size(), keys_.size()});
    return;
  }
  if (sections_.empty()) return;  // lines before the first section mean nothing
  Section& section = sections_.back();
  section.endLine = lineNumber + 1;
  if (body.empty()) return;
  // Set before the tests below, so comments and lines without "=" count too, and a new key is
  // placed after them.
  section.lastNonBlankLine = lineNumber;
  if (body.front() == ';' || line.find('\0') != line.npos) return;
  const std::size_t equals = line.find('=');
  if (equals == line.npos) return;
  const std::string_view name = TrimBlanksAndTabs(line.substr(0, equals));
  if (name.empty()) return;
  keys_.push_back(
      {name, TrimBlanksAndTabs(line.substr(equals + 1)), lineNumber, sections_.size() - 1});
  // Keys are added in file order, so each section owns the unbroken range from firstKey up to
  // endKey.
  section.endKey = keys_.size();
}

// Of duplicates the first is entered. Keys of a later section of the same name are entered too
// but never found, since lookups ask for the first section's number.
void IniDocument::BuildIndexes() {
  sectionSlots_.assign(TableSize(sections_.size()), 0);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    std::size_t& slot = sectionSlots_[SectionSlot(sections_[i].name)];
    if (slot == 0) slot = i + 1;
  }
  keySlots_.assign(TableSize(keys_.size()), 0);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    std::size_t& slot = keySlots_[KeySlot(keys_[i].section, keys_[i].name)];
    if (slot == 0) slot = i + 1;
  }
}

std::size_t IniDocument::SectionSlot(std::string_view name) const {
  return Probe(sectionSlots_, HashName(name, 0),
               [&](std::size_t i) { return EqualsIgnoringCase(sections_[i].name, name); });
}

std::size_t IniDocument::KeySlot(std::size_t section, std::string_view name) const {
  // The section number is part of both hash and comparison, so equal key names in different
  // sections do not meet.
  return Probe(keySlots_, HashName(name, SectionSeed(section)), [&](std::size_t i) {
    return keys_[i].section == section && EqualsIgnoringCase(keys_[i].name, name);
  });
}

std::size_t IniDocument::FindSection(std::string_view name) const {
  return sectionSlots_[SectionSlot(name)] - 1;  // a free slot gives kNone
}

std::size_t IniDocument::FindKey(std::size_t section, std::string_view name) const {
  return keySlots_[KeySlot(section, name)] - 1;
}

std::string_view IniDocument::LineText(std::size_t lineNumber) const {
  const Line& line = lines_[lineNumber];
  return std::string_view(*text_).substr(line.begin, line.length);
}

std::string_view IniDocument::Ending() const {
  return crLf_ ? "\r\n" : "\n";
}

// What must come first when appending after line: nothing when it has its line end already. A
// lone CR at its end would merge with a plain LF into a CR LF and be lost from the line's text.
std::string_view IniDocument::EndingToAddAfter(std::size_t lineNumber) const {
  if (lines_[lineNumber].endingLength > 0) return "";
  return LineText(lineNumber).ends_with('\r') ? "\r\n" : Ending();
}

// The part must be a view into the current text_, otherwise the pointer difference means nothing.
std::size_t IniDocument::Offset(std::string_view part) const {
  return static_cast<std::size_t>(part.data() - text_->data());
}

std::optional<std::string_view> IniDocument::Value(std::string_view section,
                                                   std::string_view key) const {
  const std::size_t found = FindSection(section);
  if (found == kNone) return std::nullopt;
  const std::size_t entry = FindKey(found, key);
  if (entry == kNone) return std::nullopt;
  // The view points into text_, so it must not be kept past a change of the document.
  return keys_[entry].value;
}

void IniDocument::AppendKeyList(std::string_view section, std::string& out) const {
  const std::size_t found = FindSection(section);
  if (found == kNone) return;
  // Duplicate keys are listed as often as they occur, though Value finds only the first.
  for (std::size_t i = sections_[found].firstKey; i < sections_[found].endKey; ++i) {
    out += keys_[i].name;
    out += kListSeparator;
  }
}

std::size_t IniDocument::KeyCount(std::string_view section) const {
  const std::size_t found = FindSection(section);
  return found == kNone ? 0 : sections_[found].endKey - sections_[found].firstKey;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  // Checked before anything is touched, so a refusal leaves the document as it was.
  if (!IsStorableSection(section) || !IsStorableKey(key) || !IsStorableValue(value)) return false;
  const std::string ending(Ending());
  const std::string newLine = std::string(key) + "=" + std::string(value) + ending;
  const std::size_t found = FindSection(section);
  if (found == kNone) {
    const std::string header = "[" + std::string(section) + "]" + ending;
    const std::string_view before = lines_.empty() ? "" : EndingToAddAfter(lines_.size() - 1);
    Splice(text_->size(), text_->size(), std::string(before) + header + newLine);
    return true;
  }
  const std::size_t entry = FindKey(found, key);
  if (entry != kNone) {
    const Line& line = lines_[keys_[entry].line];
    // Replaces from the value's first character to the end of the line's text, so spacing before
    // the value and the line end survive while trailing blanks go: "k = 1  " set to 2 becomes "k =
    // 2".
    Splice(Offset(keys_[entry].value), line.begin + line.length, value);
    return true;
  }
  // Inserting after the last line with content keeps the blank lines that separate this section
  // from the next behind the new key.
  const std::size_t lastLine = sections_[found].lastNonBlankLine;
  const Line& last = lines_[lastLine];
  const std::size_t at = last.begin + last.length + last.endingLength;
  Splice(at, at, std::string(EndingToAddAfter(lastLine)) + newLine);
  return true;
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t found = FindSection(section);
  if (found == kNone || FindKey(found, key) == kNone) return;
  std::vector<bool> removed(lines_.size(), false);
  for (std::size_t i = sections_[found].firstKey; i < sections_[found].endKey; ++i) {
    // Duplicates go as well; if only the first line were removed, the next one would become the
    // key's value.
    if (EqualsIgnoringCase(keys_[i].name, key)) removed[keys_[i].line] = true;
  }
  RemoveLines(removed);
}

void IniDocument::DeleteSection(std::string_view section) {
  if (FindSection(section) == kNone) return;
  std::vector<bool> removed(lines_.size(), false);
  // All sections of this name go, since a later one would otherwise come into view as the first.
  // Each is removed from its header up to the next header, comments and blank lines included.
  for (const Section& each : sections_) {
    if (!EqualsIgnoringCase(each.name, section)) continue;
    for (std::size_t i = each.headerLine; i < each.endLine; ++i)
      removed[i] = true;
  }
  RemoveLines(removed);
}

void IniDocument::Splice(std::size_t begin, std::size_t end, std::string_view replacement) {
  std::string text;
  text.reserve(text_->size() - (end - begin) + replacement.size());
  // The new text is complete before Rebuild lets go of the old one, so replacement may itself be a
  // view into the old text.
  text.append(*text_, 0, begin).append(replacement).append(*text_, end);
  Rebuild(std::move(text));
}

void IniDocument::RemoveLines(const std::vector<bool>& removed) {
  // Starts with whatever precedes the first line, so a byte order mark survives.
  std::string text(*text_, 0, bodyBegin_);
  text.reserve(text_->size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!removed[i])
      text.append(*text_, lines_[i].begin, lines_[i].length + lines_[i].endingLength);
  }
  Rebuild(std::move(text));
}

std::string IniDocument::Serialize() const {
  return *text_;
}

}  // namespace torvane
