/*
 * Takes numbered commands into a queue and turns each into a reply text on the link item of its
 * number. Execute fills the queue and starts the timer; a tick runs AnswerOldestRequest, which
 * passes the oldest command to HandleRequest. That either finishes the request at once or hands it
 * to the contribution service, whose call back publishes later. Both ways end in PublishReply, so
 * a failed request gets a reply too. The queue, the items and the timer are shared by these steps
 * without a lock.
 */
#include "weblink/RequestLink.h"
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "config/IniFileStore.h"
#include "engine/NumberText.h"
#include "forms/EventLoop.h"
#include "forms/PlatformServices.h"
#include "text/QueryString.h"
#include "text/TextBasics.h"
#include "weblink/AnswerFolder.h"
#include "weblink/ContributionService.h"
#include "weblink/LinkEvents.h"
#include "weblink/RequestNumber.h"

namespace torvane {
namespace {

// The separator in front and the '=' behind make the whole name count: MODIFY is not found in a
// field XMODIFY=1.
bool HasField(const std::string& fields, std::string_view name) {
  std::string field(1, kListSeparator);
  field.append(name);
  field += '=';
  return Contains(fields, field);
}

// Replaces the answer page; a failure leaves no answer, which is all the client can see.
void WriteAnswerFile(const std::string& path, const std::string& content) {
  (void)WriteAnswerPage(path, content);
}

// Holds the busy cursor for one scope, so that it is reset on every return and also when an
// exception leaves HandleRequest.
class BusyCursor {
 public:
  explicit BusyCursor(PlatformServices& platform) : platform_(platform) {
    platform_.SetBusyCursor(true);
  }
  ~BusyCursor() { platform_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  PlatformServices& platform_;
};

}  // namespace

RequestLink::RequestLink(const RequestLinkParts& parts, LinkSettings settings)
    : p_(parts),
      settings_(std::move(settings)),
      answers_(parts.calculator, settings_.answerTemplate) {
  items_.emplace(0, std::string(kNewLinkItemText));
  timer_ = p_.loop.CreateTimer([this] { AnswerOldestRequest(); });
  timer_->SetInterval(settings_.timerInterval);
}

// Defined here because the header only declares LoopTimer, and destroying the unique_ptr needs the
// complete type.
RequestLink::~RequestLink() = default;

std::string RequestLink::AnswerFileOf(int n) const {
  return settings_.answerDirectory + "/linkr" + std::to_string(n) + ".htm";
}

std::optional<std::string> RequestLink::Item(int n) const {
  const auto found = items_.find(n);
  if (found == items_.end()) return std::nullopt;
  return found->second;
}

bool RequestLink::Execute(std::string_view command) {
  const std::optional<int> number = RequestNumberOf(command);
  if (!number) return false;
  const int n = *number;
  try {
    // The size counts, not the sign: -5 creates items 1 to 5 just as 5 does, but queues nothing.
    CreateLinkItems(std::abs(n));
    if (n == 0) {
      EmptyQueue();
    } else if (n > 0) {
      queue_.emplace_back(command);
      // Only the command that ends an empty queue starts the timer; later ones leave the running
      // interval alone.
      if (queue_.size() == 1) StartTimer();
      QueueChanged();
    }
  } catch (...) {
    // A command that cannot be queued is lost, as any failure of the link is.
  }
  return true;
}

void RequestLink::CreateLinkItems(int upTo) {
  if (upTo <= linkItemCount_) return;
  for (int i = linkItemCount_ + 1; i <= upTo; ++i) {
    // After EmptyQueue the count is 0 while the items remain, so this passes over numbers that
    // exist already. emplace keeps their text, and only new items are reported.
    const auto [item, created] = items_.emplace(i, std::string(kNewLinkItemText));
    if (created && events_ != nullptr) events_->LinkItemChanged(i, item->second);
  }
  linkItemCount_ = upTo;
}

// The items stay and are used again.
void RequestLink::EmptyQueue() {
  if (events_ != nullptr) {
    for (const std::string& command : queue_) {
      events_->RequestDropped(RequestNumberOf(command).value_or(0));
    }
  }
  queue_.clear();
  linkItemCount_ = 0;
  QueueChanged();
}

void RequestLink::QueueChanged() {
  if (events_ != nullptr) events_->QueueLengthChanged(static_cast<int>(queue_.size()));
}

void RequestLink::StartTimer() {
  timer_->SetEnabled(false);
  if (queue_.empty()) return;
  timer_->SetInterval(settings_.timerInterval);
  timer_->SetEnabled(true);
}

void RequestLink::AnswerOldestRequest() {
  const IniOperation operation(p_.store);
  // Off while the request is worked on. It is switched on again at the end even when the queue has
  // run empty; the next tick then stops here and leaves it off.
  timer_->SetEnabled(false);
  if (queue_.empty()) return;
  const std::string raw = queue_.front();
  const int n = RequestNumberOf(raw).value_or(0);  // queued commands were checked
  std::string answerFile = AnswerFileOf(n);
  std::string requestId;
  // Stays true when HandleRequest throws, so the reply is published here and the client is not
  // left waiting.
  bool answered = true;
  try {
    answered = HandleRequest(raw, n, answerFile, requestId);
  } catch (...) {
    // The reply is published all the same; the missing answer shows the failure.
  }
  if (answered) PublishReply(n, answerFile, requestId);
  queue_.pop_front();
  QueueChanged();
  timer_->SetEnabled(true);
}

void RequestLink::PublishReply(int n, const std::string& answerFile, const std::string& requestId) {
  // An ID too large for a number is no number: 0, as for a request without one.
  const double id = NumberAtStart(requestId);
  const std::string reply = answerFile + "," + GeneralNumberText(std::isfinite(id) ? id : 0) + "," +
                            SecondsSinceMidnight();
  // Stored before the events, so a listener that asks for Item(n) already gets the new reply.
  items_[n] = reply;
  if (events_ == nullptr) return;
  events_->LinkItemChanged(n, reply);
  events_->ReplyPublished(n, reply);
}
// Local time of day, to the hundredth of a second.
std::string RequestLink::SecondsSinceMidnight() {
  using namespace std::chrono;
  const system_clock::time_point now = p_.platform.Now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const auto fraction = duration_cast<milliseconds>(now - system_clock::from_time_t(whole));
  // Counted in whole hundredths: 01:02:03.456 gives 3723 * 100 + 45 = 372345, so 3723.45. The max
  // covers a to_time_t that rounds up, which would make the fraction negative.
  const long long hundredths = (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 100 +
                               std::max<long long>(fraction.count(), 0) / 10;
  return GeneralNumberText(static_cast<double>(hundredths) / 100);
}

bool RequestLink::HandleRequest(const std::string& raw, int n, std::string& answerFile,
                                std::string& requestId) {
  BusyCursor busy(p_.platform);
  const std::string fields = DecodeQueryString(raw);
  requestId = GetQueryValue(fields, "ID");
  answerFile = AnswerFileOf(n);
  std::error_code ignored;
  // The previous answer under this number goes first, so a request that writes no page cannot seem
  // answered by an old one.
  std::filesystem::remove(answerFile, ignored);
  // MODIFY is tested before any calculation, so a request with both fields is only a contribution.
  // Without a service it gets a reply but no answer file.
  if (HasField(fields, "MODIFY")) {
    if (contributions_ == nullptr) return true;
    StartContribution(raw, fields, n, answerFile, requestId);
    return false;
  }
  if (CalculationAnswers::HasAnswer(fields)) WriteAnswerFile(answerFile, answers_.Answer(fields));
  return true;
}

void RequestLink::StartContribution(const std::string& raw, const std::string& fields, int n,
                                    const std::string& answerFile, const std::string& requestId) {
  std::weak_ptr<bool> alive = alive_;
  try {
    // The call back may run after this call has returned, so it holds its own copies of the number
    // and the texts, and only a weak hold on alive_.
    contributions_->StartContribution(raw, fields, answerFile,
                                      [this, alive, n, answerFile, requestId] {
                                        if (alive.lock()) PublishReply(n, answerFile, requestId);
                                      });
  } catch (...) {
    // HandleRequest reports the reply as still to come, so a start that fails must publish it
    // here.
    PublishReply(n, answerFile, requestId);
  }
}

}  // namespace torvane
