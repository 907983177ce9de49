#pragma once
// What the request link tells the transport that publishes it: the link items as they change,
// each published reply, requests dropped unanswered and the length of the queue. All calls come
// on the link's thread.

#include <string_view>

namespace torvane {

class LinkEvents {
 public:
  virtual ~LinkEvents() = default;
  // Link item n was created or its text set.
  virtual void LinkItemChanged(int n, std::string_view text) = 0;
  // The reply to request n is now the text of link item n.
  virtual void ReplyPublished(int n, std::string_view reply) = 0;
  // A queued request n was dropped unanswered (a command "0" emptied the queue).
  virtual void RequestDropped(int n) = 0;
  virtual void QueueLengthChanged(int length) = 0;
};

}  // namespace torvane
