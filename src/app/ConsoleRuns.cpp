#include "app/ConsoleRuns.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLineMode.h"
#include "config/IniFileStore.h"
#include "config/ProgramFiles.h"
#include "forms/MainWindowView.h"
#include "forms/MemoryControls.h"

namespace torvane {
namespace {

bool Failed(const RunOutcome& outcome) {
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

void Prompt(bool terminal) {
  if (!terminal) return;
  std::fputs("torvane> ", stdout);
  std::fflush(stdout);
}

void Say(const std::string& text) {
  std::fputs(("torvane: " + text + "\n").c_str(), stderr);
}

}  // namespace

ConsoleProgram::ConsoleProgram() : session(ProgramFiles::Find(), window, platform) {
  if (const char* tracePath = std::getenv("TORVANE_TRACE"); tracePath != nullptr && *tracePath) {
    trace = std::make_unique<TraceFileSink>(tracePath);
    if (trace->IsOpen()) session.trace.Trace = trace.get();
  }
}

bool ConsoleProgram::Load(const std::string& argumentText) {
  return session.Form_Load(argumentText);
}

void PrintNewMemoryLines(const MemoryListBox& list, std::size_t& printed) {
  const auto& lines = list.Items();  // newest at the top
  for (std::size_t i = lines.size() - printed; i-- > 0;) {
    std::fwrite(lines[i].data(), 1, lines[i].size(), stdout);
    std::fputc('\n', stdout);
  }
  printed = lines.size();
  std::fflush(stdout);
}

int FinishOneShot(Session& session, const MemoryListBox& memories, ConsolePlatform& platform) {
  std::size_t printed = 0;
  PrintNewMemoryLines(memories, printed);
  platform.FlushClipboard();
  return Failed(session.driver.LastOutcome()) ? 1 : 0;
}

int RunTerminal(Session& session, const MemoryListBox& memories) {
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  std::size_t printed = memories.Items().size();
  std::string line;
  Prompt(terminal);
  while (ReadLine(line)) {
    session.window.entryline().SetText(line);
    const IniOperation operation(session.store);
    session.driver.RunCalculation();
    PrintNewMemoryLines(memories, printed);
    Prompt(terminal);
  }
  return 0;
}

int RunWithoutLink(ConsoleProgram& program, const std::string& why) {
  if (::isatty(STDIN_FILENO) == 0) {
    Say(why);
    return 1;
  }
  Say(why + "; reading entry lines from the terminal instead");
  return RunTerminal(program.session, program.window.memories());
}

int RunConsole(const std::string& argumentText) {
  ConsoleProgram program;
  if (ModeOf(argumentText) == CommandLineMode::CalculateClipboard &&
      !program.platform.CanReadClipboard()) {
    Say("cannot read the clipboard: no display, or none of wl-paste, xclip and xsel");
    return 1;
  }
  if (program.Load(argumentText)) {
    return FinishOneShot(program.session, program.window.memories(), program.platform);
  }
  return RunWithoutLink(program, "the request link cannot be served (no torvane-headless)");
}

}  // namespace torvane
