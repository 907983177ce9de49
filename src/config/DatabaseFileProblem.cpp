/*
 * Works out one sentence telling the user why the main INI file gave no atomic weights. The checks
 * go from the path inward to the content: whether it exists, is a regular file, can be read, has
 * any bytes, has line ends the reader knows. The order matters, since each check relies on the
 * earlier ones having passed, and the last message is reached by elimination.
 */
#include "config/DatabaseFileProblem.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "text/WholeFile.h"

namespace torvane {
namespace {

// Lines ended by CR alone (old Macintosh files) read as one long line: nothing in it is found.
bool HasOnlyCarriageReturns(std::string_view content) {
  // A single LF anywhere makes this false, and so does text without any line end: "a CR b" is
  // true, "a CR LF b" and "ab" are false.
  return content.find('\n') == std::string_view::npos &&
         content.find('\r') != std::string_view::npos;
}

}  // namespace

std::string DatabaseFileProblem(const ProgramFiles& files, bool hasAtomicWeights) {
  if (hasAtomicWeights) return "";
  const std::string& path = files.mainIniFile;
  const std::string where = " in " + files.programDirectory;
  const std::string nothing = ": no atomic weights or constants";
  std::error_code error;
  // With the error_code argument a failed lookup does not throw; it shows in the returned status,
  // which the next two tests read.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "TORVANE.INI not found" + where + nothing;
  if (!std::filesystem::is_regular_file(status)) {
    return "TORVANE.INI" + where + " is not a file" + nothing;
  }
  const std::optional<std::string> content = ReadWholeFile(path);
  if (!content) return "TORVANE.INI" + where + " cannot be read" + nothing;
  if (content->empty()) return "TORVANE.INI" + where + " is empty" + nothing;
  if (HasOnlyCarriageReturns(*content)) {
    return "TORVANE.INI" + where +
           " ends its lines with CR alone, which is not read: save it with CR LF or LF line ends";
  }
  return "TORVANE.INI" + where + " has no [AtomicWeights] section: formulas cannot be calculated";
}

}  // namespace torvane
