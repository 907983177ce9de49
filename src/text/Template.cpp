/*
 * Fills "%%" markers in text, either with one escaped value at every marker (FillTemplate) or, for
 * a file taken line by line, with the field named between two markers (FillTemplateFile through
 * FillLine). In both, the search resumes after the inserted text, so markers inside a value are
 * never expanded.
 */
#include "text/Template.h"

#include <optional>

#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"
#include "text/WholeFile.h"

namespace torvane {
namespace {

constexpr std::string_view kMarker = "%%";

// For "a%%x%%b", p is 1 and q is 4: the name is the one character at 3, and five characters from 1
// give way to its value. A marker without a partner on its line stays.
std::string FillLine(std::string line, std::string_view fields) {
  std::size_t p = line.find(kMarker);
  while (p != std::string::npos) {
    const std::size_t q = line.find(kMarker, p + 2);
    if (q == std::string::npos) break;
    const std::string name = line.substr(p + 2, q - p - 2);
    const std::string value = GetQueryValue(fields, name);
    line.replace(p, q + 2 - p, value);
    p = line.find(kMarker, p + value.size());
  }
  return line;
}

}  // namespace

std::string FillTemplate(std::string_view value, std::string_view templateText) {
  std::string t(TrimBlanks(templateText));
  // Done before the value goes in, so that only the template's own quotes change.
  ReplaceAll(t, "'", "\"");
  if (value.empty()) return t;
  const std::string escaped = EscapeForTemplate(value);
  std::size_t p = t.find(kMarker);
  while (p != std::string::npos) {
    t.replace(p, kMarker.size(), escaped);
    p = t.find(kMarker, p + escaped.size());
  }
  return t;
}

std::string FillTemplateFile(const std::string& fileName, std::string_view fields) {
  const std::optional<std::string> read = ReadWholeFile(fileName);
  if (!read) return "";
  const std::string& content = *read;
  std::string result;
  std::size_t start = 0;
  // At least one line: an empty file gives one empty line.
  do {
    std::size_t end = content.find('\n', start);
    std::size_t next = end == std::string::npos ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    if (end > start && content[end - 1] == '\r') --end;
    result += FillLine(content.substr(start, end - start), fields);
    result += kCrLf;
    start = next;
  } while (start < content.size());
  return result;
}

}  // namespace torvane
