/*
 * Wires the subsystems of one session together, then points the ini access at the main file and
 * hands the driver the store.
 */
#include "config/Session.h"

namespace torvane {

// Members are built in the order the class declares them, whatever the order here. store and
// elements are not listed, yet they are built before ini and formulas receive them.
Session::Session(ProgramFiles programFiles, MainWindowView& mainWindow,
                 PlatformServices& platformServices,
                 CalculationDriver::SimplexViewFactory simplexViews)
    : files(std::move(programFiles)),
      window(mainWindow),
      platform(platformServices),
      memories(state, digits, window, platform),
      ini(store, memories),
      lists(ini, files, window, platform, memories, options),
      formulas(state, elements, lists, options),
      evaluator(state, memories.Values()),
      preparer(state, memories, lists, formulas, platform),
      driver(state, evaluator, memories, preparer, formulas, digits, options, window, platform,
             std::move(simplexViews)) {
  ini.SetCurrentIniFile(files.mainIniFile);
  driver.SetOperationStore(&store);
  lists.SetEnterKeyHandler([this] {
    int key = 13;
    driver.entryline_KeyPress(key);
  });
}

}  // namespace torvane
