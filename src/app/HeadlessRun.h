#pragma once
// The interactive modes without a display (torvane-headless): the same program with its main
// window in memory, serving the request link from the plain event loop until SIGTERM or SIGINT,
// which end it after the request in hand is answered.

#include <string>

namespace torvane {

int RunHeadless(const std::string& argumentText);

}  // namespace torvane
