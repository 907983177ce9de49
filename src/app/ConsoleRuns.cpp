#include "app/ConsoleRuns.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CommandLineMode.h"
#include "config/IniFileStore.h"
#include "config/ProgramFiles.h"

namespace torvane {
namespace {

// Reads the lines of a file without their line ends (LF or CRLF); a last line without a line end
// counts. (Plain stdio: the C++ streams would set up their locale at every start.)
class LineReader {
 public:
  explicit LineReader(std::FILE* input) : input_(input) {}
  // The next line; false at the end of the input or when it cannot be read (see Error).
  bool Next(std::string& line) {
    line.clear();
    bool any = false;
    for (int c = std::getc(input_); c != EOF; c = std::getc(input_)) {
      any = true;
      if (c == '\n') break;
      line += static_cast<char>(c);
    }
    if (std::ferror(input_) != 0) {
      error_ = errno;
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
  }
  // The errno of a failed read, 0 when none failed.
  int Error() const { return error_; }

 private:
  std::FILE* input_;
  int error_ = 0;
};

void Prompt(bool terminal) {
  if (!terminal) return;
  std::fputs("torvane> ", stdout);
  // The prompt has no newline, so without the flush it could stay in the buffer while the program
  // waits for input.
  std::fflush(stdout);
}

void Say(const std::string& text) {
  std::fputs(("torvane: " + text + "\n").c_str(), stderr);
}

// Calculates one entry line as Enter in the window's entry line would, with the database checked
// once for the line: its messages are shown as they come, its failure at the end, and its last
// result goes into the clipboard.
RunResult CalculateEntryLine(Session& session, const std::string& line) {
  const IniOperation operation(session.store);
  RunResult result = session.calculator.Run(line, session.state, &session.dialogs);
  if (result.failure) {
    session.platform.ShowMessage(result.failure->text, MessageIcon::Exclamation, kProgramTitle);
  }
  if (result.clipboard) session.platform.SetClipboardText(*result.clipboard);
  return result;
}

// A file to read entry lines from; standard input for an empty path. Empty `problem` when open.
struct OpenedInput {
  std::FILE* file = nullptr;
  std::string problem;
  ~OpenedInput() {
    if (file != nullptr && file != stdin) std::fclose(file);
  }
};

void OpenInput(const std::string& path, OpenedInput& input) {
  if (path.empty()) {
    input.file = stdin;
    return;
  }
  input.file = std::fopen(path.c_str(), "rb");
  struct stat status {};
  const int error = input.file == nullptr                         ? errno
                    : ::fstat(::fileno(input.file), &status) != 0 ? errno
                    : S_ISDIR(status.st_mode)                     ? EISDIR
                                                                  : 0;
  if (error != 0) input.problem = "cannot read " + path + ": " + std::strerror(error);
}

}  // namespace

ConsoleProgram::ConsoleProgram() : session(ProgramFiles::Find(), window, platform) {
  if (const char* tracePath = std::getenv("TORVANE_TRACE"); tracePath != nullptr && *tracePath) {
    trace = std::make_unique<TraceFileSink>(tracePath);
    if (trace->IsOpen()) session.state.trace.Trace = trace.get();
  }
}

bool ConsoleProgram::Load(const std::string& argumentText) {
  return session.Start(argumentText);
}

void PrintNewMemoryLines(const Session& session, const RunResult& result) {
  for (const MemoryEntry& entry : result.NewEntries(session.state.memories)) {
    const std::string line = entry.Line();
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

int FinishOneShot(Session& session, ConsolePlatform& platform) {
  PrintNewMemoryLines(session, session.lastResult);
  platform.FlushClipboard();
  return session.lastResult.Failed() ? 1 : 0;
}

int RunTerminal(Session& session) {
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  LineReader reader(stdin);
  std::string line;
  Prompt(terminal);
  while (reader.Next(line)) {
    PrintNewMemoryLines(session, CalculateEntryLine(session, line));
    Prompt(terminal);
  }
  return 0;
}

EntryLinesRun RunEntryLines(ConsoleProgram& program, std::FILE* input) {
  Session& session = program.session;
  session.state.flags.BatchMode =
      true;  // equations are solved without a window, as in one-shot runs
  EntryLinesRun run;
  LineReader reader(input);
  std::string line;
  for (long number = 1; reader.Next(line); ++number) {
    program.platform.SetMessagePrefix("line " + std::to_string(number) + ": ");
    const RunResult result = CalculateEntryLine(session, line);
    run.anyFailed = result.Failed() || run.anyFailed;
    PrintNewMemoryLines(session, result);
  }
  program.platform.SetMessagePrefix("");
  program.platform.FlushClipboard();
  run.readError = reader.Error();
  return run;
}

int RunWithoutLink(ConsoleProgram& program, const std::string& why) {
  if (::isatty(STDIN_FILENO) == 0) {
    Say(why);
    return 1;
  }
  Say(why + "; reading entry lines from the terminal instead");
  return RunTerminal(program.session);
}

int RunConsole(const std::string& argumentText) {
  ConsoleProgram program;
  if (ModeOf(argumentText) == CommandLineMode::CalculateClipboard &&
      !program.platform.CanReadClipboard()) {
    Say("cannot read the clipboard: no display, or none of wl-paste, xclip and xsel");
    return 1;
  }
  if (program.Load(argumentText)) {
    return FinishOneShot(program.session, program.platform);
  }
  return RunWithoutLink(program, "the request link cannot be served (no torvane-headless)");
}

int RunLineInput(const LineInput& request) {
  if (request.source == LineInput::Source::Malformed) {
    Say("-f needs exactly one FILE (torvane -f FILE); torvane - reads standard input");
    return 2;
  }
  OpenedInput input;
  OpenInput(request.path, input);
  if (!input.problem.empty()) {
    Say(input.problem);
    return 2;
  }
  ConsoleProgram program;
  program.Load("");  // starts as the window does; no calculation of its own
  const EntryLinesRun run = RunEntryLines(program, input.file);
  if (run.readError != 0) {
    Say("cannot read " + (request.path.empty() ? std::string("standard input") : request.path) +
        ": " + std::strerror(run.readError));
    return 2;
  }
  return run.anyFailed ? 1 : 0;
}

}  // namespace torvane
