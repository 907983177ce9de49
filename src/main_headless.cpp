// Entry point of torvane-headless: the interactive modes without a window, serving the request
// link (torvane starts it when there is no display).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/HeadlessOptions.h"
#include "app/HeadlessRun.h"

int main(int argc, char** argv) {
  const torvane::HeadlessOptions options =
      torvane::HeadlessOptions::Read(argc, argv, std::getenv("TORVANE_LINK_PORT"));
  if (options.help) {
    const std::string text = torvane::HeadlessUsageText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "torvane-headless: %s\nTry 'torvane-headless --help'.\n",
                 options.error.c_str());
    return 2;
  }
  // Before any thread starts: the link's settings read these over the INI file.
  for (const auto& [name, value] : options.environment) {
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  return torvane::RunHeadless(options.argumentText);
}
