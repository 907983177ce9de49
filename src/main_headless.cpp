// Entry point of torvane-headless: the interactive modes without a window, serving the request
// link (torvane starts it when there is no display).

#include "app/CommandLineMode.h"
#include "app/HeadlessRun.h"

int main(int argc, char** argv) {
  return torvane::RunHeadless(torvane::ArgumentText(argc, argv));
}
