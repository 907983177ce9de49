// Entry point: picks the mode from the command line. A calculation given on the command line
// (or "clipboard") is calculated once, without any window, and the program ends.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/ProgramFiles.h"
#include "config/Session.h"
#include "forms/ConsolePlatform.h"
#include "forms/MemoryMainWindow.h"
#include "forms/TraceFileSink.h"

namespace {

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

// Prints the memory lines added since the list held `printed` lines, oldest first.
void PrintNewMemoryLines(const torvane::MemoryListBox& list, std::size_t& printed) {
  const auto& lines = list.Items();  // newest at the top
  for (std::size_t i = lines.size() - printed; i-- > 0;) {
    std::fwrite(lines[i].data(), 1, lines[i].size(), stdout);
    std::fputc('\n', stdout);
  }
  printed = lines.size();
  std::fflush(stdout);
}

bool Failed(const torvane::RunOutcome& outcome) {
  return outcome.failed || outcome.skippedStatement || outcome.equationFailed;
}

// The next line of standard input without its line end; false at the end of the input. (Plain
// stdio: the C++ streams would set up their locale at every start.)
bool ReadLine(std::string& line) {
  line.clear();
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// Until the desktop window is there, the interactive mode reads entry lines from the terminal.
int RunConsole(torvane::Session& session, torvane::MemoryMainWindow& window) {
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  std::size_t printed = window.memories().Items().size();
  std::string line;
  if (terminal) std::fputs("torvane> ", stdout), std::fflush(stdout);
  while (ReadLine(line)) {
    window.entryline().SetText(line);
    const torvane::IniOperation operation(session.store);
    session.driver.RunCalculation();
    PrintNewMemoryLines(window.memories(), printed);
    if (terminal) std::fputs("torvane> ", stdout), std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argumentText = ArgumentText(argc, argv);
  torvane::MemoryMainWindow window;
  torvane::ConsolePlatform platform;
  torvane::Session session(
      torvane::ProgramFiles::In(torvane::ProgramFiles::FindProgramDirectory()), window, platform);
  // The developer trace of the "testing" switch goes to the file named by TORVANE_TRACE, if any.
  std::unique_ptr<torvane::TraceFileSink> trace;
  if (const char* tracePath = std::getenv("TORVANE_TRACE"); tracePath != nullptr && *tracePath) {
    trace = std::make_unique<torvane::TraceFileSink>(tracePath);
    if (trace->IsOpen()) session.state.Trace = trace.get();
  }
  if (torvane::ModeOf(argumentText) == torvane::CommandLineMode::ReferencePages) {
    std::fputs("torvane: this build does not write the reference pages yet\n", stderr);
  }
  const bool done = session.Form_Load(argumentText);
  if (done) {
    std::size_t printed = 0;
    PrintNewMemoryLines(window.memories(), printed);
    platform.FlushClipboard();
    return Failed(session.driver.LastOutcome()) ? 1 : 0;
  }
  return RunConsole(session, window);
}
