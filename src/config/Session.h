#pragma once
// One running program: creates the subsystems and wires them. Tests create as many as they like.

#include <memory>
#include <string>
#include <string_view>

#include "calculation/CalculationDriver.h"
#include "calculation/Memories.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementPreparer.h"
#include "chemistry/ElementTable.h"
#include "chemistry/FormulaParser.h"
#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/Options.h"
#include "config/ProgramFiles.h"
#include "engine/CalculationState.h"
#include "engine/Evaluator.h"
#include "lists/DataLists.h"

namespace torvane {

class MainWindowView;
class PlatformServices;

// What the command line asks for: the exact, case-sensitive argument text decides.
enum class CommandLineMode { Interactive, ReferencePages, CalculateClipboard, CalculateText };
CommandLineMode ModeOf(std::string_view argumentText);

class Session {
 public:
  Session(ProgramFiles files, MainWindowView& window, PlatformServices& platform,
          CalculationDriver::SimplexViewFactory simplexViews = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Module state, options, the element table and the memories list's tab stops.
  void LoadConfiguration();
  // The main window is being created: configuration, lists, then the command line. Returns
  // true when the program has done its work (a one-shot calculation) and ends without a window.
  bool Form_Load(std::string_view argumentText);

  ProgramFiles files;
  MainWindowView& window;
  PlatformServices& platform;
  CalculationState state;
  SignificantDigits digits;
  Options options;
  Memories memories;
  IniFileStore store;
  IniAccess ini;
  ElementTable elements;
  DataLists lists;
  FormulaParser formulas;
  Evaluator evaluator;
  StatementPreparer preparer;
  CalculationDriver driver;
};

}  // namespace torvane
