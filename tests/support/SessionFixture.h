#pragma once
// A whole program in memory over a small database of its own: the main window's controls, a
// recording platform and a session whose files lie in a fresh folder.

#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "forms/InMemoryMainWindow.h"
#include "support/FakePlatform.h"
#include "support/TempDirectory.h"

namespace torvane::testing_support {

// Atomic weights of the first twenty elements, enough for most formulas of the tests.
inline constexpr const char* kSmallAtomicWeights =
    "[AtomicWeights]\n"
    "H=1.008|Hydrogen\nHe=4.0026\nLi=6.94\nBe=9.0122\nB=10.81\nC=12.011|Carbon\nN=14.007\n"
    "O=15.999|Oxygen\nF=18.998\nNe=20.180\nNa=22.990\nMg=24.305\nAl=26.982\nSi=28.085\n"
    "P=30.974\nS=32.06\nCl=35.45\nAr=39.95\nK=39.098\nCa=40.078\n";

class SessionFixture {
 public:
  // mainIni is the whole TORVANE.INI; contributedIni, when given, TORVANEC.INI.
  explicit SessionFixture(const std::string& mainIni, const std::string& contributedIni = "") {
    directory.Write("TORVANE.INI", mainIni);
    if (!contributedIni.empty()) directory.Write("TORVANEC.INI", contributedIni);
    session = std::make_unique<Session>(ProgramFiles::In(directory.Path()), window, platform);
    session->LoadConfiguration();
    session->controller.FillLists();
  }

  // Runs an entry line as Enter in the entry line would.
  const RunResult& Run(const std::string& line) {
    window.entryLine().SetText(line);
    session->controller.OnCalculate();
    return session->controller.LastResult();
  }
  // The person's calculation state.
  CalculatorState& State() { return session->state; }

  // The memory lines, oldest first.
  std::vector<std::string> MemoryLines() const {
    const auto& lines = window.memoryList().Items();
    return std::vector<std::string>(lines.rbegin(), lines.rend());
  }

  TempDirectory directory;
  InMemoryMainWindow window;
  FakePlatform platform;
  std::unique_ptr<Session> session;
};

}  // namespace torvane::testing_support
