#pragma once
// Where and how the request link serves: the [Options] of the main database that the platform
// adds (answer directory, timer interval, listening address and port), read once at start.

#include <string>
#include <vector>

namespace torvane {

class IniAccess;
struct ProgramFiles;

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
  // Names" (separated by commas or blanks) and "Link Threads".
  static LinkSettings Read(IniAccess& ini, const ProgramFiles& files);
};

}  // namespace torvane
