#pragma once
// What the request link hands a contribution (a request with a MODIFY field) to. Checking a
// password costs tens of milliseconds, so a contribution may finish after the timer has gone on
// to later requests: it calls answered on the link's thread once its answer file is written.

#include <functional>
#include <string>

#include "weblink/RequestSender.h"

namespace torvane {

class ContributionService {
 public:
  virtual ~ContributionService() = default;
  // raw: the request as it arrived (its MODIFY field keeps its line breaks only there);
  // fields: the decoded request; answerFile: where the answer page goes.
  virtual void StartContribution(const std::string& raw, const std::string& fields,
                                 const std::string& answerFile, std::function<void()> answered) = 0;
  // Where the senders of requests in flight are looked up (the web gateway); none: unknown.
  virtual void SetRequestSenders(RequestSenders* senders) { (void)senders; }
};

}  // namespace torvane
