#pragma once
// The request link: numbered requests in URL query form arrive as commands, wait in the queue,
// and are answered one per tick of the link's timer, in arrival order. A calculation (CALC) is
// answered with an HTML page written from a template into the answer file of its number; a
// contribution (MODIFY) goes to the contribution service. Each reply (answer file, request ID,
// time) is published on link item n.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "weblink/CalculationAnswers.h"
#include "weblink/LinkSettings.h"

namespace torvane {

class Calculator;
class ContributionService;
class EventLoop;
class IniFileStore;
class LinkEvents;
class LoopTimer;
class PlatformServices;

// The text of a link item that no reply has been published on yet.
inline constexpr std::string_view kNewLinkItemText = "lnkWWW";

// The parts of the session the link works with.
struct RequestLinkParts {
  PlatformServices& platform;  // the clock, the busy cursor
  Calculator& calculator;      // on the link's thread: the answers' calculations
  EventLoop& loop;
  IniFileStore& store;  // each request reads the files as one operation
};

class RequestLink {
 public:
  RequestLink(const RequestLinkParts& parts, LinkSettings settings);
  ~RequestLink();
  RequestLink(const RequestLink&) = delete;
  RequestLink& operator=(const RequestLink&) = delete;

  void SetContributionService(ContributionService* service) { contributions_ = service; }
  void SetEvents(LinkEvents* events) { events_ = events; }

  // A command arrived: the request number n, then the request. Creates the link items up to |n|;
  // 0 empties the queue, a positive n queues the command, a negative one only creates items.
  // False (refused, nothing done) when |n| exceeds kMaxRequestNumber.
  bool Execute(std::string_view command);
  // Answers the oldest queued request.
  void AnswerOldestRequest();
  // Decodes request n and answers it (CALC) or hands it on (MODIFY). False when the reply is
  // published later, by the contribution service's call back.
  bool HandleRequest(const std::string& raw, int n, std::string& answerFile,
                     std::string& requestId);

  // The highest item number created since the queue was last emptied.
  int LinkItemCount() const { return linkItemCount_; }
  // The text of item n; nothing for an item not created.
  std::optional<std::string> Item(int n) const;
  const std::deque<std::string>& Queue() const { return queue_; }
  const LoopTimer& Timer() const { return *timer_; }
  const LinkSettings& Settings() const { return settings_; }
  std::string AnswerFileOf(int n) const;

 private:
  void StartTimer();
  void CreateLinkItems(int upTo);
  void EmptyQueue();
  void PublishReply(int n, const std::string& answerFile, const std::string& requestId);
  void StartContribution(const std::string& raw, const std::string& fields, int n,
                         const std::string& answerFile, const std::string& requestId);
  std::string SecondsSinceMidnight();
  void QueueChanged();

  RequestLinkParts p_;
  LinkSettings settings_;
  CalculationAnswers answers_;
  ContributionService* contributions_ = nullptr;
  LinkEvents* events_ = nullptr;
  std::unique_ptr<LoopTimer> timer_;
  std::deque<std::string> queue_;     // raw commands, oldest first
  std::map<int, std::string> items_;  // created items stay, item 0 from the start
  int linkItemCount_ = 0;
  // A contribution may answer after the link is gone: its call back then does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace torvane
