#pragma once
// One running program: creates the subsystems and wires them. Tests create as many as they like.

#include <string_view>

#include "app/MainWindowController.h"
#include "calculation/CalculationDriver.h"
#include "calculation/Memories.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementPreparer.h"
#include "calculation/StatementState.h"
#include "chemistry/ElementTable.h"
#include "chemistry/FormulaParser.h"
#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/Options.h"
#include "config/ProgramFiles.h"
#include "editor/DatabaseEditorOpener.h"
#include "engine/EvaluationIO.h"
#include "engine/Evaluator.h"
#include "engine/RunFlags.h"
#include "engine/TraceSettings.h"
#include "lists/ConstantLookup.h"
#include "lists/DataLists.h"
#include "simplex/SimplexSolver.h"
#include "weblink/Contributions.h"
#include "weblink/ReferencePages.h"

namespace torvane {

class MainWindowView;
class PlatformServices;

class Session {
 public:
  Session(ProgramFiles files, MainWindowView& window, PlatformServices& platform,
          SimplexSolver::ViewFactory simplexViews = {},
          DatabaseEditorOpener::ViewFactory editorViews = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Module state, options, the element table and the memories list's tab stops.
  void LoadConfiguration();
  // The main window is being created: configuration, lists, then the command line. Returns
  // true when the program has done its work (a one-shot calculation) and ends without a window.
  bool Form_Load(std::string_view argumentText);
  // What is wrong with the main file, shown once by Form_Load: missing, empty, or without atomic
  // weights. "" when nothing is.
  std::string DatabaseProblem() const;

  ProgramFiles files;
  MainWindowView& window;
  PlatformServices& platform;

  EvaluationIO io;
  StatementState statement;
  RunFlags flags;
  TraceSettings trace;
  SignificantDigits digits;
  Options options;

  IniFileStore store;
  IniAccess ini;
  ElementTable elements;
  DataLists lists;
  Memories memories;
  ConstantLookup constants;
  FormulaParser formulas;
  Evaluator evaluator;
  StatementPreparer preparer;
  SimplexSolver solver;
  CalculationDriver driver;
  DatabaseEditorOpener editor;
  MainWindowController controller;
  ReferencePages pages;
  Contributions contributions;
};

}  // namespace torvane
