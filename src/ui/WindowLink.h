#pragma once
// The request link served from the window's event loop, as the headless program serves it;
// the window works on without it.

#include <memory>

#include "app/LinkService.h"

namespace torvane {

class EventLoop;
class Session;

// Starts the link with the session's contributions and generated pages; the About box then
// names the address it really serves. nullptr, after saying why on stderr, when it cannot
// listen.
std::unique_ptr<LinkService> ServeLinkFromWindow(Session& session, EventLoop& loop,
                                                 LinkServiceOptions options = {});

}  // namespace torvane
