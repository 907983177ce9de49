// Entry point of torvane-desktop: the calculator in its desktop window, serving the request link
// from the window's event loop. A calculation given on the command line (or "clipboard") is
// calculated once without any window, as torvane does it.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLineMode.h"
#include "app/ConsoleRuns.h"
#include "app/ReactionMemories.h"
#include "app/Session.h"
#include "config/ProgramFiles.h"
#include "forms/TraceFileSink.h"
#include "ui/CompositionWindow.h"
#include "ui/DesignScale.h"
#include "ui/FirstPaintProbe.h"
#include "ui/ModalViews.h"
#include "ui/QtEditorWindow.h"
#include "ui/QtEventLoop.h"
#include "ui/QtMainWindow.h"
#include "ui/QtPlatform.h"
#include "ui/QtSimplexWindow.h"
#include "ui/ReactionWindow.h"
#include "ui/WindowLink.h"

namespace {

// The developer trace of the "testing" switch goes to the file named by TORVANE_TRACE, if any.
std::unique_ptr<torvane::TraceFileSink> OpenTrace(torvane::Session& session) {
  const char* path = std::getenv("TORVANE_TRACE");
  if (path == nullptr || *path == '\0') return nullptr;
  auto trace = std::make_unique<torvane::TraceFileSink>(path);
  if (trace->IsOpen()) session.state.trace.Trace = trace.get();
  return trace;
}

bool IsOneShot(const std::string& argumentText) {
  const torvane::CommandLineMode mode = torvane::ModeOf(argumentText);
  return mode == torvane::CommandLineMode::CalculateText ||
         mode == torvane::CommandLineMode::CalculateClipboard;
}

// No display connection and no toolkit for a calculation that only prints its results.
int RunOneShot(const std::string& argumentText) {
  torvane::ConsoleProgram program;
  program.Load(argumentText);
  return torvane::FinishOneShot(program.session, program.platform);
}

// Qt ends the program with a core dump when it finds no display; say so plainly instead.
bool CanShowWindows() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argumentText = torvane::ArgumentText(argc, argv);
  if (IsOneShot(argumentText)) return RunOneShot(argumentText);
  if (!CanShowWindows()) {
    std::fputs("torvane-desktop: no display to show the window on; torvane serves without one\n",
               stderr);
    return 1;
  }

  QApplication application(argc, argv);
  const torvane::DesignScale scale = torvane::DesignScale::ForScreen();
  torvane::ModalViews modals;
  torvane::QtPlatform platform(modals);
  torvane::QtMainWindow window(scale);
  platform.SetMainWindow(&window.Window());
  torvane::Session session(torvane::ProgramFiles::Find(), window, platform,
                           torvane::QtSimplexWindow::Factory(scale, modals, &window.Window()),
                           torvane::QtEditorWindow::Factory(scale, modals, &window.Window()));
  window.SetController(&session.controller);
  const auto trace = OpenTrace(session);
  torvane::QtEventLoop loop;
  session.controller.SetExitHandler([&loop] { loop.Quit(0); });
  torvane::CompositionWindows compositions(session.calculator.Formulas(), platform,
                                           &window.Window(), &window.clipboardLabel());
  window.SetCompositionHandler(
      [&compositions](const std::string& formula) { compositions.Open(formula); });
  torvane::ReactionWindows reactions(
      session.calculator.Formulas(),
      [&session](const std::vector<torvane::ReactionMemory>& results) {
        torvane::KeepAsMemories(session, results);
      },
      &window.Window());
  window.SetReactionHandler([&reactions](const std::string& text) { reactions.Open(text); });

  session.Start(argumentText);
  const auto link = torvane::ServeLinkFromWindow(session, loop);
  window.SetUserGuide(session.files.programDirectory + "/TORVANE.TXT");
  torvane::ReportFirstPaintIfAsked(window.Window());
  window.Window().show();
  window.entryLine().SetFocus();
  const int code = loop.Run();
  if (link) link->Stop();
  return code;
}
