#pragma once
// The program without a window: a one-shot calculation from the command line, and entry lines
// read from a terminal.

#include <cstddef>

namespace torvane {

class ConsolePlatform;
class MemoryListBox;
class Session;

// Prints the memory lines added since the list held `printed` lines, oldest first.
void PrintNewMemoryLines(const MemoryListBox& list, std::size_t& printed);

// After Form_Load calculated the command line: prints its memories, hands the clipboard to the
// desktop and returns the exit status (1 after a reported failure or a skipped statement).
int FinishOneShot(Session& session, const MemoryListBox& memories, ConsolePlatform& platform);

// Reads entry lines from standard input, one per line, and prints the new memory lines.
int RunTerminal(Session& session, const MemoryListBox& memories);

}  // namespace torvane
