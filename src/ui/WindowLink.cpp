/*
 * Starts the request link on the window's session and event loop and gives the running service to
 * the caller; its options point into session, which must therefore outlive it.
 */
#include "ui/WindowLink.h"

#include <cstdio>

#include "app/Session.h"
#include "app/WebAddress.h"

namespace torvane {

std::unique_ptr<LinkService> ServeLinkFromWindow(Session& session, EventLoop& loop,
                                                 LinkServiceOptions options) {
  session.contributions.UseWorkerThread(loop);  // password hashing off the state thread
  options.contributions = &session.contributions;
  options.writeReferencePages = [&session] { session.pages.WriteMissingPages(); };
  auto service = std::make_unique<LinkService>(session, loop, std::move(options));
  if (!service->Start()) {
    std::fprintf(stderr, "torvane-desktop: the request link cannot listen on %s:%d\n",
                 service->Address().c_str(), service->ConfiguredPort());
    session.controller.SetWebAddress("");
    // The window works on without a link: main only skips Stop() for a null result.
    return nullptr;
  }
  session.controller.SetWebAddress(WebAddressOf(service->Address(), service->Port()));
  return service;
}

}  // namespace torvane
