// Session: its wiring, and the program's start (module state, options, the element table, the
// lists, then the command-line mode).

#include "app/Session.h"

#include <cmath>

#include "app/CommandLineMode.h"
#include "config/DatabaseFileProblem.h"
#include "config/Version.h"
#include "engine/NumberText.h"
#include "forms/MainWindowLayout.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/TextBasics.h"
#include "weblink/SiteFiles.h"

namespace torvane {
namespace {

// The whole number a configured digit count stands for (rounded like an integer field).
int DigitCount(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return 0;
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

Session::Session(ProgramFiles programFiles, MainWindowView& mainWindow,
                 PlatformServices& platformServices, SimplexSolver::ViewFactory simplexViews,
                 DatabaseEditorOpener::ViewFactory editorViews)
    : files(std::move(programFiles)),
      window(mainWindow),
      platform(platformServices),
      ini(store),
      lists(ini, files),
      solver(options, &platform, std::move(simplexViews)),
      calculator({ini, files, lists.Database(), elements, options, solver}),
      memoryList(window.memoryList()),
      constants(ini, files, lists.Database()),
      editor({platform, ini, store, lists, files}, std::move(editorViews)),
      controller({window, platform, calculator, state, lists, ini, options, editor, files, store}),
      pages({ini, files, lists, platform, flags, options}),
      contributions({ini, store, files, lists, constants, platform, flags, pages}) {
  ini.SetCurrentIniFile(files.mainIniFile);
  state.memories.SetObserver(&memoryList);
  contributions.SetFillLists([this] { controller.FillLists(); });
  contributions.SetListsChanging([this] { window.sideList().SetVisible(false); });
  // After the editor the window names the folder of the pages itself: the index page's HTML is
  // no message for a person.
  controller.SetReferencePagesWriter([this] {
    const bool quiet = flags.QuietMode;
    flags.QuietMode = true;
    pages.WriteReferencePages();
    flags.QuietMode = quiet;
  });
  // Every write may change what earlier memories stood for: they are not reused afterwards.
  ini.SetWriteObserver(
      [this] { state.memories.SetMemorySearchStart(state.memories.MemoryCount()); });
}

void Session::LoadConfiguration() {
  ini.SetCurrentIniFile(files.mainIniFile);
  SetTabStops(window.memoryList(), 70, 75, 80, 85, 90);
  options.QuickSimplex = true;
  options.QuickUrl = ini.ReadIniValue("Options", "", "QUICKURL");
  if (options.QuickUrl.starts_with("..")) {
    options.QuickUrl = files.programDirectory + "/" + options.QuickUrl;
  }
  options.ExpandRadicals = true;
  options.UseAbbreviations = true;
  window.entryLine().SetText("");
  state.flags.BatchMode = false;
  state.trace.TraceOn = false;
  state.digits.SetDigits(
      DigitCount(NumberAtStart(ini.ReadIniValue("Options", "", "Default Significant Digits"))));
  state.digits.BuildSignificantFormat();
  state.digits.SetFromInput(IsSwitchedOn(ini.ReadIniValue("Options", "", "Digits From Input")));

  // The n-th key of the section is element number n.
  elements.Clear();
  std::string keys = ini.ReadIniSection("AtomicWeights") + kListSeparator;
  for (std::string key = IniAccess::PopListItem(keys); !key.empty();
       key = IniAccess::PopListItem(keys)) {
    elements.AddElement(key, NumberAtStart(ini.ReadIniValue("AtomicWeights", "", key)));
  }
  state.memories.SetMemoryCount(0);
}

std::string Session::DatabaseProblem() const {
  return DatabaseFileProblem(files, elements.Count() > 0);
}

bool Session::Start(std::string_view argumentText) {
  const IniOperation operation(store);  // the start, a one-shot calculation included
  window.SetCaption(std::string(main_window::kDesignCaption) + " " + std::string(kVersionLabel));
  // What a writer killed in the middle of a write left beside the database files and the pages.
  std::vector<std::string> written = {files.mainIniFile, files.contributedIniFile,
                                      files.passwordIniFile, files.editorCopyFile};
  for (std::string_view page : SiteFiles::kGeneratedPages) {
    written.push_back(files.programDirectory + "/" + std::string(page));
  }
  IniFileStore::RemoveStaleTemporaries(written);
  LoadConfiguration();
  // The check marks show the options from the start, not only once the menu has been opened:
  // screen readers read them before.
  controller.OnOptionsMenuOpened();
  // Without its database the calculator still does arithmetic; say once what is missing.
  const std::string problem = DatabaseProblem();
  if (!problem.empty()) platform.ShowMessage(problem, MessageIcon::Exclamation, kProgramTitle);
  controller.FillLists();
  const CommandLineMode mode = ModeOf(argumentText);
  if (mode == CommandLineMode::ReferencePages) pages.WriteReferencePages();
  if (mode != CommandLineMode::CalculateText && mode != CommandLineMode::CalculateClipboard) {
    return false;
  }
  state.flags.BatchMode = true;
  const std::string line = mode == CommandLineMode::CalculateClipboard ? platform.ClipboardText()
                                                                       : std::string(argumentText);
  platform.ClearClipboard();
  lastResult = calculator.Run(line, state, &dialogs);
  if (lastResult.failure && lastResult.failure->text != problem) {
    platform.ShowMessage(lastResult.failure->text, MessageIcon::Exclamation, kProgramTitle);
  }
  if (lastResult.clipboard) platform.SetClipboardText(*lastResult.clipboard);
  return true;
}

}  // namespace torvane
