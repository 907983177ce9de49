/*
 * Does a single calculation when the argument text is one, and otherwise serves the link from an
 * event loop until that loop ends. The loop takes over the ending signals before the service
 * starts. The program and the loop are declared before the service, so they outlive it; its
 * options point into the session.
 */
#include "app/HeadlessRun.h"

#include <signal.h>

#include <cstdio>

#include "app/ConsoleRuns.h"
#include "app/LinkService.h"
#include "app/PollEventLoop.h"

namespace torvane {
namespace {

// Changes the mask of the calling thread only.
void UnblockEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

int RunHeadless(const std::string& argumentText) {
  ConsoleProgram program;
  program.platform.StopStartingPrograms();
  if (program.Load(argumentText)) {
    return FinishOneShot(program.session, program.platform);
  }
  PollEventLoop loop;
  // Before the server's threads start, which inherit the blocked signals.
  loop.QuitOnSignals({SIGTERM, SIGINT});
  Session& session = program.session;
  session.contributions.UseWorkerThread(loop);  // password hashing off the state thread
  LinkServiceOptions options;
  options.contributions = &session.contributions;
  options.writeReferencePages = [&session] { session.pages.WriteMissingPages(); };
  LinkService service(session, loop, std::move(options));
  const std::string where = service.Address() + ":" + std::to_string(service.ConfiguredPort());
  if (!service.Start()) {
    // Setting up the loop left these signals blocked; still blocked, Ctrl-C could not interrupt
    // the terminal reading that may follow.
    UnblockEndingSignals();
    return RunWithoutLink(program, "the request link cannot listen on " + where);
  }
  std::fprintf(stderr, "torvane: serving the request link at http://%s:%d/\n",
               service.Address().c_str(), service.Port());
  const int code = loop.Run();
  service.Stop();
  return code;
}

}  // namespace torvane
