#pragma once
// The program without a window: a one-shot calculation from the command line, and entry lines
// read from a terminal when the request link cannot be served.

#include <cstddef>
#include <memory>
#include <string>

#include "app/Session.h"
#include "forms/ConsolePlatform.h"
#include "forms/MemoryMainWindow.h"
#include "forms/TraceFileSink.h"

namespace torvane {

struct RunResult;

// A whole program without a window: the main window in memory, the console's platform, and the
// developer trace to the file named by TORVANE_TRACE, if any.
struct ConsoleProgram {
  ConsoleProgram();
  // Form_Load: true when the command line was a calculation, now done.
  bool Load(const std::string& argumentText);

  MemoryMainWindow window;
  ConsolePlatform platform;
  Session session;
  std::unique_ptr<TraceFileSink> trace;
};

// Prints the lines of the memories a calculation added, oldest first, as the window lists them.
void PrintNewMemoryLines(const Session& session, const RunResult& result);

// After Form_Load calculated the command line: prints its memories, hands the clipboard to the
// desktop and returns the exit status (1 after a reported failure or a skipped statement).
int FinishOneShot(Session& session, ConsolePlatform& platform);

// Reads entry lines from standard input, one per line, and prints the new memory lines.
int RunTerminal(Session& session);

// For an interactive mode whose link cannot be served (why: for the message): entry lines from
// the terminal when standard input is one, else exit status 1. Says so on standard error.
int RunWithoutLink(ConsoleProgram& program, const std::string& why);

// torvane itself: the one-shot calculation, or an interactive mode without its link.
int RunConsole(const std::string& argumentText);

}  // namespace torvane
