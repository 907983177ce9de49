// The link's HTTP transport and routes with a stand-in for the calculator: /calc is answered on
// the threads that read the requests, by a calculation of a few microseconds (A*B+C of the
// load test's requests; any other entry gives 0) filled into the program folder's answer
// template, read once. What bench/calc-load.sh measures beside the bare cpp-httplib server and
// the real program, so that the transport's share of the time shows.
// Usage: torvane_bench_calc_server HOME PORT THREADS

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/ReplaceAll.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkHttpServer.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/LinkRoutes.h"
#include "weblink/ServedHosts.h"
#include "weblink/SiteFiles.h"

namespace {

// A*B+C, whole numbers only; 0 for anything else.
long long StandInResult(const std::string& calc) {
  long long a = 0, b = 0, c = 0;
  char end = 0;
  if (std::sscanf(calc.c_str(), "%lld*%lld+%lld%c", &a, &b, &c, &end) != 3) return 0;
  return a * b + c;
}

class StandInCalculator {
 public:
  explicit StandInCalculator(const std::string& templateFile) {
    std::ifstream file(templateFile, std::ios::binary);
    template_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // fields: the request decoded as the link decodes a command.
  std::string Answer(const std::string& fields) const {
    std::string calc = torvane::GetQueryValue(fields, "CALC");
    const std::string x = std::to_string(StandInResult(calc));
    calc = torvane::EscapeForTemplate(calc);
    std::string page = template_;
    torvane::ReplaceAll(page, "%%scalc%%", calc);
    torvane::ReplaceAll(page, "%%err%%", "");
    torvane::ReplaceAll(page, "%%x%%", x);
    torvane::ReplaceAll(page, "%%e%%", "");
    torvane::ReplaceAll(page, "%%nsig%%", "6");
    torvane::ReplaceAll(page, "%%nmem%%", "1");
    torvane::ReplaceAll(page, "%%smem%%",
                        "M1: <input type=\"text\" name=\"M1\" value=\"" + x +
                            "\" size=20><input type=\"text\" name=\"N1\" value=\"" + calc +
                            "\" size=25><br>\r\n");
    return page;
  }

 private:
  std::string template_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s HOME PORT THREADS\n", argv[0]);
    return 2;
  }
  const std::string home = argv[1];
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);  // the server's threads leave them to main

  const StandInCalculator calculator(home + "/torvane.ht_");
  torvane::LinkItemBoard board;
  torvane::GatewayRequests gateway(1, 1000);
  torvane::SiteFiles site(home);
  torvane::ServedHosts hosts;
  torvane::LinkRoutes routes(
      {[](std::string) { return false; },
       [&calculator](const std::string& fields) { return calculator.Answer(fields); }, board,
       gateway, site, hosts});
  torvane::HttpServerSettings settings;
  settings.port = std::atoi(argv[2]);
  settings.answerThreads = std::atoi(argv[3]);
  torvane::LinkHttpServer server(
      settings, [&routes](const torvane::HttpRequest& request) { return routes.Handle(request); },
      [&routes](const torvane::HttpRequest& request) { return routes.AnswersAtOnce(request); });
  if (!server.Start()) return 1;
  hosts.SetPort(server.Port());
  std::fprintf(stderr, "stand-in serving at http://127.0.0.1:%d/\n", server.Port());
  int signal = 0;
  sigwait(&ending, &signal);
  server.Stop();
  return 0;
}
