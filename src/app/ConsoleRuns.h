#pragma once
// The program without a window: a one-shot calculation from the command line, entry lines read
// from standard input or a file (torvane -, torvane -f FILE), and entry lines read from a terminal
// when the request link cannot be served.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLineMode.h"
#include "app/Session.h"
#include "forms/ConsolePlatform.h"
#include "forms/InMemoryMainWindow.h"
#include "forms/TraceFileSink.h"

namespace torvane {

struct RunResult;

// A whole program without a window: the main window in memory, the console's platform, and the
// developer trace to the file named by TORVANE_TRACE, if any.
struct ConsoleProgram {
  ConsoleProgram();
  // Session::Start: true when the command line was a calculation, now done.
  bool Load(const std::string& argumentText);

  InMemoryMainWindow window;
  ConsolePlatform platform;
  Session session;
  std::unique_ptr<TraceFileSink> trace;
};

// Prints the lines of the memories a calculation added, oldest first, as the window lists them.
void PrintNewMemoryLines(const Session& session, const RunResult& result);

// After Start calculated the command line: prints its memories, hands the clipboard to the
// desktop and returns the exit status (1 after a reported failure or a skipped statement).
int FinishOneShot(Session& session, ConsolePlatform& platform);

// Reads entry lines from standard input, one per line, and prints the new memory lines.
int RunTerminal(Session& session);

// For an interactive mode whose link cannot be served (why: for the message): entry lines from
// the terminal when standard input is one, else exit status 1. Says so on standard error.
int RunWithoutLink(ConsoleProgram& program, const std::string& why);

// torvane itself: the one-shot calculation, or an interactive mode without its link.
int RunConsole(const std::string& argumentText);

// Calculates each line of `input` as an entry line, one after the other in the program's one
// session (memories and X carry over), and prints the memories each line made as the one-shot
// run does. A line's messages go to standard error as "line N: message".
struct EntryLinesRun {
  bool anyFailed = false;  // a line reported a failure or skipped a statement
  int readError = 0;       // errno of a read that failed, 0 when the input was read to its end
};
EntryLinesRun RunEntryLines(ConsoleProgram& program, std::FILE* input);

// torvane - and torvane -f FILE: the entry lines of standard input or of FILE. Exit status 2
// when the input cannot be read.
int RunLineInput(const LineInput& request);

}  // namespace torvane
