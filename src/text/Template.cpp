#include "text/Template.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kMarker = "%%";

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

// The file's content as far as it can be read; nullopt when it is no regular file (a folder's
// reading fails, a FIFO's opening would wait for a writer) or cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return std::nullopt;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  std::string content;
  char buffer[16384];
  // A read error stops the reading (istream::read turns it into a failed stream state).
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    content.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (!file) break;
  }
  return content;
}

}  // namespace

std::string FillTemplate(std::string_view value, std::string_view templateText) {
  std::string t(TrimBlanks(templateText));
  ReplaceAll(t, "'", "\"");
  if (value.empty()) return t;
  std::string escaped(value);
  EscapeHtml(escaped);
  std::size_t p = t.find(kMarker);
  while (p != std::string::npos) {
    t.replace(p, kMarker.size(), escaped);
    p = t.find(kMarker, p + escaped.size());
  }
  return t;
}

std::string FillTemplateFile(const std::string& fileName, std::string_view fields) {
  const std::optional<std::string> read = ReadTextFile(fileName);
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
