/*
 * Small text helpers, plus a list box helper that redraws after changing the tab stops.
 */
#include "engine/SupportRoutines.h"

#include "engine/NumberText.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {

// The last "." in "a.b.c" is at index 3, so the result is 4.
int LastPosition(std::string_view text, char character) {
  const std::size_t at = text.rfind(character);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Searches the general text form: 1.5 with '.' gives 2.
int LastPosition(double number, char character) {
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

void SetTabStops(ListBox& listBox, std::int16_t t1, std::int16_t t2, std::int16_t t3,
                 std::int16_t t4, std::int16_t t5) {
  listBox.SetTabStops(TabStops{t1, t2, t3, t4, t5});
  listBox.Refresh();
}

}  // namespace torvane
