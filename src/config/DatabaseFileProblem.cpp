#include "config/DatabaseFileProblem.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace torvane {
namespace {

// Lines ended by CR alone (old Macintosh files) read as one long line: nothing in it is found.
bool HasOnlyCarriageReturns(std::ifstream& file) {
  char buffer[16384];
  bool carriageReturn = false;
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    const std::string_view part(buffer, static_cast<std::size_t>(file.gcount()));
    if (part.find('\n') != std::string_view::npos) return false;
    carriageReturn = carriageReturn || part.find('\r') != std::string_view::npos;
    if (!file) break;
  }
  return carriageReturn;
}

}  // namespace

std::string DatabaseFileProblem(const ProgramFiles& files, bool hasAtomicWeights) {
  if (!files.folderProblem.empty()) return files.folderProblem;
  if (hasAtomicWeights) return "";
  const std::string& path = files.mainIniFile;
  const std::string where = " in " + files.programDirectory;
  const std::string nothing = ": no atomic weights or constants";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "TORVANE.INI not found" + where + nothing;
  if (!std::filesystem::is_regular_file(status)) {
    return "TORVANE.INI" + where + " is not a file" + nothing;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return "TORVANE.INI" + where + " cannot be read" + nothing;
  if (std::filesystem::file_size(path, error) == 0 && !error) {
    return "TORVANE.INI" + where + " is empty" + nothing;
  }
  if (HasOnlyCarriageReturns(file)) {
    return "TORVANE.INI" + where +
           " ends its lines with CR alone, which is not read: save it with CR LF or LF line ends";
  }
  return "TORVANE.INI" + where + " has no [AtomicWeights] section: formulas cannot be calculated";
}

}  // namespace torvane
