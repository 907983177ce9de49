#pragma once
// The request link: numbered requests in URL query form arrive as commands, wait in the queue
// lstLink, and are answered one per tick of Timer1, in arrival order. A calculation (CALC) is
// answered here with an HTML page written from a template; a contribution (MODIFY) goes to the
// contribution service. Each reply (answer file, request ID, time) is published on link item n
// (the label lnkWWW(n)).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "weblink/LinkSettings.h"

namespace torvane {

class CalculationDriver;
class ContributionService;
class EventLoop;
class LinkEvents;
class LoopTimer;
class MainWindowView;
class Memories;
class PlatformServices;
class SignificantDigits;
struct EvaluationIO;
struct RunFlags;
struct StatementState;

// The parts of the session the link works with.
class IniFileStore;

struct RequestLinkParts {
  MainWindowView& window;
  PlatformServices& platform;
  EvaluationIO& io;
  RunFlags& flags;
  StatementState& statement;
  SignificantDigits& digits;
  Memories& memories;
  CalculationDriver& driver;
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
  bool Form_LinkExecute(std::string_view command);
  void StartLinkTimer();
  // Answers the oldest queued request.
  void Timer1_Timer();
  // Decodes request n and answers it (CALC) or hands it on (MODIFY). False when the reply is
  // published later, by the contribution service's call back.
  bool HandleRequest(const std::string& raw, int n, std::string& answerFile,
                     std::string& requestId);
  void AnswerCalculation(const std::string& fields, const std::string& answerFile);

  int LinkLabelCount() const { return linkLabelCount_; }
  const LoopTimer& Timer1() const { return *timer1_; }
  const LinkSettings& Settings() const { return settings_; }
  std::string AnswerFileOf(int n) const;

 private:
  void CreateLinkItems(int upTo);
  void EmptyQueue();
  void PublishReply(int n, const std::string& answerFile, const std::string& requestId);
  void StartContribution(const std::string& raw, const std::string& fields, int n,
                         const std::string& answerFile, const std::string& requestId);
  void RestoreMemories(const std::string& fields);
  std::string MemoryLines(int requestDigits, std::string& vmem);
  std::string SecondsSinceMidnight();
  void QueueChanged();

  RequestLinkParts p_;
  LinkSettings settings_;
  ContributionService* contributions_ = nullptr;
  LinkEvents* events_ = nullptr;
  std::unique_ptr<LoopTimer> timer1_;
  int linkLabelCount_ = 0;
  // A contribution may answer after the link is gone: its call back then does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace torvane
