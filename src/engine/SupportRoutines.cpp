/*
 * Finds a character's last position, tests text for a number and strips blanks, keeping no state
 * between calls.
 */
#include "engine/SupportRoutines.h"

#include "engine/NumberText.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {

int LastPosition(std::string_view text, char character) {
  const std::size_t at = text.rfind(character);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int LastPosition(double number, char character) {
  // The search runs on the number's general text form: 1.5 becomes "1.5", so '.' gives 2.
  return LastPosition(GeneralNumberText(number), character);
}

bool IsNumber(std::string_view value) {
  return ParseNumber(value).has_value();
}

std::string RemoveSpaces(std::string_view text) {
  std::string result(TrimBlanks(text));
  ReplaceAll(result, " ", "");
  return result;
}

}  // namespace torvane
