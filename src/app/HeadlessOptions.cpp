/*
 * Turns the arguments of the headless server into environment settings and the text left after
 * them. Read walks argv from left to right, looks each option up in one table and stores its value
 * under that row's variable name; it only returns these pairs and sets no variable itself. The
 * first error ends the walk and leaves argumentText empty. For example, "--port 8643 2 + 3" gives
 * the pair TORVANE_LINK_PORT and 8643, and the text "2 + 3".
 */
#include "app/HeadlessOptions.h"

#include <string_view>

#include "weblink/LinkSettings.h"

namespace torvane {
namespace {

struct Option {
  std::string_view name;
  const char* variable;
};
// A new option needs a row here and its lines in HeadlessUsageText; a check of its value beyond
// "not empty" belongs in Read.
constexpr Option kOptions[] = {{"--address", "TORVANE_LINK_ADDRESS"},
                               {"--port", "TORVANE_LINK_PORT"},
                               {"--answer-directory", "TORVANE_ANSWER_DIRECTORY"}};

const Option* OptionNamed(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string PortError(std::string_view what, const std::string& value) {
  return std::string(what) + " " + value + " is not a port number (0 to 65535)";
}

}  // namespace

HeadlessOptions HeadlessOptions::Read(int argc, char** argv, const char* portVariable) {
  HeadlessOptions options;
  if (portVariable != nullptr && *portVariable != '\0' && !LinkSettings::PortNumber(portVariable)) {
    options.error = PortError("TORVANE_LINK_PORT", portVariable);
  }
  int next = 1;
  for (; next < argc && options.error.empty(); ++next) {
    const std::string_view word = argv[next];
    // Stepping past the "--" keeps it out of the argument text: "-- --x" leaves "--x".
    if (word == "--") {
      ++next;
      break;
    }
    if (word == "--help" || word == "-h") {
      options.help = true;
      return options;
    }
    // Two dashes are required, so an entry such as "-5+3" ends the options instead of being
    // refused as an unknown one.
    if (word.substr(0, 2) != "--") break;
    const std::size_t equals = word.find('=');
    // Without "=", equals is npos and substr takes the whole word, so both spellings reach the
    // same lookup.
    const Option* option = OptionNamed(word.substr(0, equals));
    if (option == nullptr) {
      options.error = "unknown option " + std::string(word);
      break;
    }
    std::string value;
    if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (next + 1 < argc) {
      // Advancing next here uses up the value, so the loop does not read it as a word of its own.
      value = argv[++next];
    } else {
      options.error = std::string(option->name) + " needs a value";
      break;
    }
    if (option->name == "--port" && !LinkSettings::PortNumber(value)) {
      options.error = PortError("--port", value);
    } else if (value.empty()) {
      options.error = std::string(option->name) + " needs a value";
    }
    // The pair is added even when its value was just refused, so error has to be checked before
    // environment is used.
    options.environment.emplace_back(option->variable, std::move(value));
  }
  for (int i = next; i < argc && options.error.empty(); ++i) {
    if (i > next) options.argumentText += ' ';
    options.argumentText += argv[i];
  }
  return options;
}

std::string HeadlessUsageText() {
  return R"(Usage: torvane-headless [OPTION...] [DDE | HTML | ENTRY]

Serves the web version and the request link without a window until SIGTERM or
Ctrl-C; torvane starts it when there is no display. With an entry line it
calculates that once, as torvane does.

  --address ADDRESS         listen there (default "Link Address" of TORVANE.INI,
                            else 127.0.0.1); the same as TORVANE_LINK_ADDRESS
  --port N                  listen on port N (0: any free one; default "Link
                            Port", else 8642); the same as TORVANE_LINK_PORT
  --answer-directory DIR    the request link's answer pages go to DIR (default
                            "Answer Directory", else register/ in the folder);
                            the same as TORVANE_ANSWER_DIRECTORY
  --help                    this text

Several servers may share one folder (TORVANE_HOME): give each its own port and
answer directory; their writes of the INI files take turns.
)";
}

}  // namespace torvane
