#pragma once
// Where and how the request link serves: the [Options] of the main database that the platform
// adds (answer directory, timer interval, listening address and port), read once at start. The
// environment (TORVANE_LINK_ADDRESS, TORVANE_LINK_PORT, TORVANE_ANSWER_DIRECTORY) stands over
// them, so that several servers on one shared folder each get an address, a port and an answer
// directory of their own.

#include <optional>
#include <string>
#include <vector>

namespace torvane {

class IniAccess;
struct ProgramFiles;

// The values the environment gives, as texts; nullopt for a variable that is not set (or empty).
struct LinkEnvironment {
  std::optional<std::string> address;
  std::optional<std::string> port;
  std::optional<std::string> answerDirectory;

  static LinkEnvironment OfProcess();
};

struct LinkSettings {
  std::string answerDirectory;  // the answer pages "linkr" n ".htm" go here
  std::string answerTemplate;   // the calculation answer's template, torvane.ht_
  int timerInterval = 10;       // milliseconds between answered requests; 0 = at once
  std::string address = "127.0.0.1";
  int port = 8642;  // 0 = any free port
  // Names the server answers for beyond the loopback names and its address (behind a proxy:
  // the name the proxy forwards in Host), and the threads that answer (0 = one per core).
  std::vector<std::string> hostNames;
  int threads = 0;

  // [Options] "Answer Directory" (default program directory + "/register"; a relative one lies in
  // the program directory), "Link Timer Interval", "Link Address", "Link Port", "Link Host
  // Names" (separated by commas or blanks) and "Link Threads"; the address, the port and the
  // answer directory are replaced by their environment variables when those are set.
  static LinkSettings Read(IniAccess& ini, const ProgramFiles& files);
  static LinkSettings Read(IniAccess& ini, const ProgramFiles& files,
                           const LinkEnvironment& environment);

  // A port number as the settings take it (0 to 65535); nullopt for any other text.
  static std::optional<int> PortNumber(const std::string& text);
};

}  // namespace torvane
