#pragma once
// One running program: creates the subsystems and wires them. Tests create as many as they like.

#include <string_view>

#include "app/MainWindowController.h"
#include "app/MemoryListPresenter.h"
#include "app/SimplexSolver.h"
#include "calculation/CalculationDialogs.h"
#include "calculation/Calculator.h"
#include "calculation/CalculatorState.h"
#include "chemistry/ElementTable.h"
#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/Options.h"
#include "config/ProgramFiles.h"
#include "editor/DatabaseEditorOpener.h"
#include "engine/RunFlags.h"
#include "lists/ConstantLookup.h"
#include "lists/DataLists.h"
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
  // true when the program has done its work (a one-shot calculation) and ends without a window;
  // its result is then lastResult.
  bool Start(std::string_view argumentText);
  // What is wrong with the main file, shown once by Start: missing, empty, or without atomic
  // weights. "" when nothing is.
  std::string DatabaseProblem() const;

  ProgramFiles files;
  MainWindowView& window;
  PlatformServices& platform;
  PlatformDialogs dialogs{platform};

  RunFlags flags;  // how the reference pages are written (quietly, or showing the index)
  Options options;

  SharedIniDocuments sharedDocuments;  // the parsed files, shared with the web's calculators
  IniFileStore store{sharedDocuments};
  IniAccess ini;
  ElementTable elements;
  DataLists lists;
  SimplexSolver solver;
  Calculator calculator;
  CalculatorState state;  // the person's: what the window shows
  MemoryListPresenter memoryList;
  RunResult lastResult;  // of the one-shot calculation
  ConstantLookup constants;
  DatabaseEditorOpener editor;
  MainWindowController controller;
  ReferencePages pages;
  Contributions contributions;
};

}  // namespace torvane
