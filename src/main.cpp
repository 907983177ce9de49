// Entry point of torvane: picks the program that serves the command line. A calculation given on
// the command line (or "clipboard") is calculated here, once, without any window, and so are the
// entry lines of standard input ("-") or of a file ("-f FILE"); "--reaction" balances a reaction.
// The interactive modes are served by the window program, or headless without a display; only
// when neither can start does torvane read entry lines from the terminal.

#include <cstdio>
#include <string>

#include "app/CommandLineHelp.h"
#include "app/CommandLineMode.h"
#include "app/ConsoleRuns.h"
#include "app/ProgramMode.h"
#include "app/ReactionCommand.h"

int main(int argc, char** argv) {
  if (torvane::IsReactionCommand(argc, argv)) return torvane::RunReactionCommand(argc, argv);
  const std::string argumentText = torvane::ArgumentText(argc, argv);
  if (torvane::IsHelpRequest(argumentText) || torvane::IsVersionRequest(argumentText)) {
    const std::string text =
        torvane::IsHelpRequest(argumentText) ? torvane::UsageText() : torvane::VersionText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (const torvane::LineInput lines = torvane::LineInputOf(argc, argv);
      lines.source != torvane::LineInput::Source::None) {
    return torvane::RunLineInput(lines);
  }
  switch (torvane::ChooseProgramRun(argumentText, torvane::RunEnvironment::OfProcess())) {
    case torvane::ProgramRun::Desktop:
      torvane::ReplaceWithSibling("torvane-desktop", argv);
      std::fputs("torvane: torvane-desktop cannot be started; serving without a window\n", stderr);
      [[fallthrough]];  // no window program: headless after all
    case torvane::ProgramRun::Headless:
      torvane::ReplaceWithSibling("torvane-headless", argv);
      break;
    case torvane::ProgramRun::OneShot:
      break;
  }
  return torvane::RunConsole(argumentText);
}
