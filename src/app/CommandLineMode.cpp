/*
 * Sorts a command line in two independent ways: ModeOf judges one joined text, as ArgumentText
 * builds it, while LineInputOf looks at the separate arguments.
 */
#include "app/CommandLineMode.h"

namespace torvane {

CommandLineMode ModeOf(std::string_view argumentText) {
  if (argumentText.empty() || argumentText == "DDE") return CommandLineMode::Interactive;
  if (argumentText == "HTML") return CommandLineMode::ReferencePages;
  if (argumentText == "clipboard") return CommandLineMode::CalculateClipboard;
  // Whatever matches no mode word is taken as an entry line, even "dde" or "HTML x".
  return CommandLineMode::CalculateText;
}

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

LineInput LineInputOf(int argc, char** argv) {
  if (argc < 2) return {};
  const std::string_view first = argv[1];
  // With more words after it, "-" gives Source::None, whereas "-f" with a wrong count gives
  // Malformed.
  if (first == "-" && argc == 2) return {LineInput::Source::StandardInput, ""};
  if (first != "-f") return {};
  if (argc == 3 && std::string_view(argv[2]) == "-") return {LineInput::Source::StandardInput, ""};
  if (argc == 3) return {LineInput::Source::File, argv[2]};
  return {LineInput::Source::Malformed, ""};
}

}  // namespace torvane
