/*
 * Joins the arguments into one text and maps that text to a run mode.
 */
#include "app/CommandLineMode.h"

namespace torvane {

CommandLineMode ModeOf(std::string_view argumentText) {
  if (argumentText.empty() || argumentText == "DDE") return CommandLineMode::Interactive;
  if (argumentText == "HTML") return CommandLineMode::ReferencePages;
  if (argumentText == "clipboard") return CommandLineMode::CalculateClipboard;
  // Everything else is a calculation, even "html" or "DDE x".
  return CommandLineMode::CalculateText;
}

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    // The arguments 2, + and 3 give "2 + 3".
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace torvane
