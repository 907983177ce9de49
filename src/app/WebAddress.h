#pragma once
// The address a browser on this computer opens for a server listening on host and port.

#include <string>
#include <string_view>

namespace torvane {

inline std::string WebAddressOf(std::string_view host, int port) {
  std::string name(host);
  // An address that stands for every one of the computer's is reached by its loopback one.
  if (name.empty() || name == "0.0.0.0") name = "127.0.0.1";
  if (name == "::") name = "::1";
  if (name.find(':') != std::string::npos) name = "[" + name + "]";
  return "http://" + name + ":" + std::to_string(port) + "/";
}

}  // namespace torvane
