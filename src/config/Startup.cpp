// The program's start: module state, options and the element table from the main file, then
// the command-line mode.

#include <cmath>

#include "config/Session.h"
#include "config/Version.h"
#include "engine/NumberText.h"
#include "engine/SupportRoutines.h"
#include "forms/MainWindowLayout.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// The whole number a configured digit count stands for (rounded like an integer field).
int DigitCount(double value) {
  // NaN, infinities and sizes above 1e9 give 0, since converting a double that does not fit an int
  // is undefined. In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5
  // gives 4.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return 0;
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

CommandLineMode ModeOf(std::string_view argumentText) {
  if (argumentText.empty() || argumentText == "DDE") return CommandLineMode::Interactive;
  if (argumentText == "HTML") return CommandLineMode::ReferencePages;
  if (argumentText == "clipboard") return CommandLineMode::CalculateClipboard;
  // Any other text is itself the calculation, "html" in small letters included.
  return CommandLineMode::CalculateText;
}

// A repeated call starts afresh: options go back to their defaults, the element table is emptied
// before it is filled, and the memory count returns to 0.
void Session::LoadConfiguration() {
  ini.SetCurrentIniFile(files.mainIniFile);
  SetTabStops(window.memories(), 70, 75, 80, 85, 90);
  options.QuickSimplex = true;
  options.QuickUrl = ini.ReadIniValue("Options", "", "QUICKURL");
  // Only two dots at the very start count: "../a.htm" becomes the program directory, a slash and
  // "../a.htm", while other values stay as read.
  if (options.QuickUrl.rfind("..", 0) == 0) {
    options.QuickUrl = files.programDirectory + "/" + options.QuickUrl;
  }
  options.ExpandRadicals = true;
  options.UseAbbreviations = true;
  window.entryline().SetText("");
  state.BatchMode = false;
  state.TraceOn = false;
  digits.SetDigits(DigitCount(NumberAtStart(ini.ReadIniValue("Options", "", "Default Significant Digits"))));
  digits.BuildSignificantFormat();

  // The n-th key of the section is element number n.
  elements.Clear();
  std::string keys = ini.ReadIniSection("AtomicWeights") + kListSeparator;
  // The first empty key ends the loop. Numbers come from position alone, so reordering the
  // section's keys would renumber the elements.
  for (std::string key = IniAccess::PopListItem(keys); !key.empty();
       key = IniAccess::PopListItem(keys)) {
    elements.AddElement(key, NumberAtStart(ini.ReadIniValue("AtomicWeights", "", key)));
  }
  memories.SetMemoryCount(0);
}

bool Session::Form_Load(std::string_view argumentText) {
  const IniOperation operation(store);  // the start, one-shot calculation included
  window.SetCaption(std::string(main_window::kDesignCaption) + " " + std::string(kVersionLabel));
  LoadConfiguration();
  lists.FillLists();
  const CommandLineMode mode = ModeOf(argumentText);
  // ReferencePages returns false here just as Interactive does, with nothing calculated.
  if (mode != CommandLineMode::CalculateText && mode != CommandLineMode::CalculateClipboard) {
    return false;
  }
  // This has to follow LoadConfiguration, which turns BatchMode off.
  state.BatchMode = true;
  TextBox& entry = window.entryline();
  entry.SetText(mode == CommandLineMode::CalculateClipboard ? platform.ClipboardText()
                                                            : std::string(argumentText));
  // The clipboard is cleared only after its text is in the entry line; the other order would lose
  // the calculation.
  platform.ClearClipboard();
  driver.RunCalculation();
  return true;
}

}  // namespace torvane
