// Entry point of torvane: picks the mode from the command line. A calculation given on the
// command line (or "clipboard") is calculated once, without any window, and the program ends.

#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLineHelp.h"
#include "app/CommandLineMode.h"
#include "app/ConsoleRuns.h"
#include "app/Session.h"
#include "config/ProgramFiles.h"
#include "forms/ConsolePlatform.h"
#include "forms/MemoryMainWindow.h"
#include "forms/TraceFileSink.h"

namespace {

void Say(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argumentText = torvane::ArgumentText(argc, argv);
  if (torvane::IsHelpRequest(argumentText) || torvane::IsVersionRequest(argumentText)) {
    const std::string text = torvane::IsHelpRequest(argumentText) ? torvane::UsageText()
                                                                   : torvane::VersionText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  const torvane::CommandLineMode mode = torvane::ModeOf(argumentText);
  torvane::MemoryMainWindow window;
  torvane::ConsolePlatform platform;
  if (mode == torvane::CommandLineMode::CalculateClipboard && !platform.CanReadClipboard()) {
    Say("torvane: cannot read the clipboard: no display, or none of wl-paste, xclip and xsel");
    return 1;
  }
  torvane::Session session(
      torvane::ProgramFiles::In(torvane::ProgramFiles::FindProgramDirectory()), window, platform);
  // The developer trace of the "testing" switch goes to the file named by TORVANE_TRACE, if any.
  std::unique_ptr<torvane::TraceFileSink> trace;
  if (const char* tracePath = std::getenv("TORVANE_TRACE"); tracePath != nullptr && *tracePath) {
    trace = std::make_unique<torvane::TraceFileSink>(tracePath);
    if (trace->IsOpen()) session.trace.Trace = trace.get();
  }
  if (session.Form_Load(argumentText)) {
    return torvane::FinishOneShot(session, window.memories(), platform);
  }
  return torvane::RunTerminal(session, window.memories());
}
