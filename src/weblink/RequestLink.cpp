#include "weblink/RequestLink.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "calculation/CalculationDriver.h"
#include "calculation/Memories.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementState.h"
#include "config/IniFileStore.h"
#include "engine/EvaluationIO.h"
#include "engine/MemoryRegisters.h"
#include "engine/NumberText.h"
#include "engine/RunFlags.h"
#include "forms/EventLoop.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/Template.h"
#include "text/TextBasics.h"
#include "weblink/ContributionService.h"
#include "weblink/FullMemoryValues.h"
#include "weblink/LinkEvents.h"
#include "weblink/RequestNumber.h"

namespace torvane {
namespace {

constexpr int kDefaultRequestDigits = 6;
// The largest digit count an Integer field holds; a larger one is not taken.
constexpr double kMaxDigitField = 32767;

std::string WithSeparator(std::string_view text) {
  std::string field(1, kListSeparator);
  field.append(text);
  return field;
}

bool HasField(const std::string& fields, std::string_view name) {
  return Contains(fields, WithSeparator(std::string(name) + "="));
}

std::string EscapedHtml(std::string_view text) {
  std::string escaped(text);
  EscapeHtml(escaped);
  return escaped;
}

// The first value of every field name, found in one pass: the same answers as GetQueryValue for
// names without "=", without searching the whole request once per memory.
class FieldIndex {
 public:
  explicit FieldIndex(std::string_view fields) {
    while (!fields.empty()) {
      const std::size_t end = std::min(fields.find(kListSeparator), fields.size());
      const std::string_view field = fields.substr(0, end);
      if (const std::size_t equals = field.find('='); equals != std::string_view::npos) {
        values_.emplace(field.substr(0, equals), field.substr(equals + 1));
      }
      fields.remove_prefix(std::min(end + 1, fields.size()));
    }
  }
  std::string_view Value(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string_view() : TrimBlanks(found->second);
  }

 private:
  std::unordered_map<std::string_view, std::string_view> values_;
};

// Replaces the file's content; a failure leaves no answer, which is all the client can see.
void WriteAnswerFile(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written <= 0) break;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(fd);
}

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
    : p_(parts), settings_(std::move(settings)) {
  timer1_ = p_.loop.CreateTimer([this] { Timer1_Timer(); });
  timer1_->SetInterval(settings_.timerInterval);
}

RequestLink::~RequestLink() = default;

std::string RequestLink::AnswerFileOf(int n) const {
  return settings_.answerDirectory + "/linkr" + std::to_string(n) + ".htm";
}

bool RequestLink::Form_LinkExecute(std::string_view command) {
  const std::optional<int> number = RequestNumberOf(command);
  if (!number) return false;
  const int n = *number;
  try {
    CreateLinkItems(std::abs(n));
    if (n == 0) {
      EmptyQueue();
    } else if (n > 0) {
      ListBox& queue = p_.window.lstLink();
      queue.AddItem(command);
      if (queue.ListCount() == 1) StartLinkTimer();
      QueueChanged();
    }
  } catch (...) {
    // A command that cannot be queued is lost, as any failure of the link is.
  }
  return true;
}

void RequestLink::CreateLinkItems(int upTo) {
  if (upTo <= linkLabelCount_) return;
  LabelArray& items = p_.window.lnkWWW();
  for (int i = linkLabelCount_ + 1; i <= upTo; ++i) {
    if (items.Load(i) && events_ != nullptr) events_->LinkItemChanged(i, items.Item(i).Caption());
  }
  linkLabelCount_ = upTo;
}

// The items stay and are used again.
void RequestLink::EmptyQueue() {
  ListBox& queue = p_.window.lstLink();
  if (events_ != nullptr) {
    for (int i = 0; i < queue.ListCount(); ++i) {
      events_->RequestDropped(RequestNumberOf(queue.Item(i)).value_or(0));
    }
  }
  queue.Clear();
  linkLabelCount_ = 0;
  QueueChanged();
}

void RequestLink::QueueChanged() {
  if (events_ != nullptr) events_->QueueLengthChanged(p_.window.lstLink().ListCount());
}

void RequestLink::StartLinkTimer() {
  timer1_->SetEnabled(false);
  if (p_.window.lstLink().ListCount() == 0) return;
  timer1_->SetInterval(settings_.timerInterval);
  timer1_->SetEnabled(true);
}

void RequestLink::Timer1_Timer() {
  const IniOperation operation(p_.store);
  timer1_->SetEnabled(false);
  ListBox& queue = p_.window.lstLink();
  if (queue.ListCount() == 0) return;
  const std::string raw = queue.Item(0);
  const int n = RequestNumberOf(raw).value_or(0);  // queued commands were checked
  std::string answerFile = AnswerFileOf(n);
  std::string requestId;
  bool answered = true;
  try {
    answered = HandleRequest(raw, n, answerFile, requestId);
  } catch (...) {
    // The reply is published all the same; the missing answer shows the failure.
  }
  if (answered) PublishReply(n, answerFile, requestId);
  queue.RemoveItem(0);
  QueueChanged();
  timer1_->SetEnabled(true);
}

void RequestLink::PublishReply(int n, const std::string& answerFile, const std::string& requestId) {
  LabelArray& items = p_.window.lnkWWW();
  if (!items.Exists(n)) items.Load(n);
  // An ID too large for a number is no number: 0, as for a request without one.
  const double id = NumberAtStart(requestId);
  const std::string reply = answerFile + "," + GeneralNumberText(std::isfinite(id) ? id : 0) + "," +
                            SecondsSinceMidnight();
  items.Item(n).SetCaption(reply);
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
  std::filesystem::remove(answerFile, ignored);
  if (HasField(fields, "MODIFY")) {
    if (contributions_ == nullptr) return true;
    StartContribution(raw, fields, n, answerFile, requestId);
    return false;
  }
  if (HasField(fields, "CALC")) AnswerCalculation(fields, answerFile);
  return true;
}

void RequestLink::StartContribution(const std::string& raw, const std::string& fields, int n,
                                    const std::string& answerFile, const std::string& requestId) {
  std::weak_ptr<bool> alive = alive_;
  try {
    contributions_->StartContribution(raw, fields, answerFile,
                                      [this, alive, n, answerFile, requestId] {
                                        if (alive.lock()) PublishReply(n, answerFile, requestId);
                                      });
  } catch (...) {
    PublishReply(n, answerFile, requestId);
  }
}

void RequestLink::AnswerCalculation(const std::string& fields, const std::string& answerFile) {
  EvaluationIO& io = p_.io;
  const double x = NumberAtStart(GetQueryValue(fields, "x"));
  if (std::isfinite(x)) io.XValue = x;  // an overflowing number is not taken
  p_.window.txtX().SetCaption(GeneralNumberText(io.XValue));
  const std::string calc = GetQueryValue(fields, "CALC");

  SignificantDigits& digits = p_.digits;
  digits.SetDigits(kDefaultRequestDigits);
  if (HasField(fields, "nsig")) {
    const double nsig = std::nearbyint(NumberAtStart(GetQueryValue(fields, "nsig")));
    // A negative count would mean nothing: the default stays, as for a number too large.
    if (nsig >= 0 && nsig <= kMaxDigitField) digits.SetDigits(static_cast<int>(nsig));
  }
  digits.BuildSignificantFormat();

  RestoreMemories(fields);
  const int requestDigits = digits.Digits();
  p_.statement.CalculationDigits = digits.Digits();

  p_.flags.BatchMode = true;
  p_.window.entryline().SetText(calc);
  p_.flags.QuietMode = true;
  p_.driver.RunCalculation();
  p_.flags.QuietMode = false;
  p_.flags.BatchMode = false;

  digits.SetDigits(p_.statement.CalculationDigits);
  digits.BuildSignificantFormat();
  std::string vmem;
  const std::string smem = MemoryLines(requestDigits, vmem);

  // The texts a visitor sent are escaped; the markup the program writes is kept.
  std::string answer = WithSeparator("scalc=" + EscapedHtml(calc));
  if (!io.ErrorMessage.empty()) {
    answer += WithSeparator("err= Error: " + EscapedHtml(io.ErrorMessage) + "<br>");
  }
  answer += WithSeparator("x=" + GeneralNumberText(io.XValue));
  if (io.EvaluationError != 0) {
    answer += WithSeparator("e= err = " + GeneralNumberText(io.EvaluationError));
  }
  answer += WithSeparator("nsig=" + std::to_string(digits.Digits()));
  answer += WithSeparator("nmem=" + std::to_string(p_.memories.MemoryCount()));
  answer += WithSeparator("smem=" + smem);
  answer += WithSeparator("vmem=" + vmem);
  answer += kListSeparator;

  std::string page = FillTemplateFile(settings_.answerTemplate, answer);
  page += kCrLf;
  WriteAnswerFile(answerFile, page);
}

// The sender's memories replace the window's: "NM" of them (at most MaxMemories; a negative
// count is none), "M" i the value (or "V" i's full value while it matches "M" i) and "N" i the
// formula of memory i. A value too large for a number is not taken (the memory holds 0), so no
// memory ever holds an infinity.
void RequestLink::RestoreMemories(const std::string& fields) {
  const FieldIndex index(fields);
  const double requested = std::nearbyint(NumberAtStart(index.Value("NM")));
  const int count = requested > kMaxMemories ? kMaxMemories
                    : requested > 0          ? static_cast<int>(requested)
                                             : 0;
  Memories& memories = p_.memories;
  memories.Reset();
  for (int i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    const double value = RestoredMemoryValue(index.Value("V" + number), index.Value("M" + number));
    memories.AddMemory(value, index.Value("N" + number), false);
  }
  memories.SetMemoryCount(count);
}

// Newest first; only the newest memory shows the calculation's digit count, the older ones the
// request's. vmem receives each memory's full value beside its shown text, in the same order.
std::string RequestLink::MemoryLines(int requestDigits, std::string& vmem) {
  Memories& memories = p_.memories;
  SignificantDigits& digits = p_.digits;
  std::string smem;
  for (int i = memories.MemoryCount(); i >= 1; --i) {
    const std::string number = std::to_string(i);
    const std::string shown = digits.FormatSignificant(memories.Value(i));
    smem += FillTemplate(
        shown, "M" + number + ": <input type='text' name='M" + number + "' value='%%' size=20>");
    vmem += FullValueLine(i, memories.Value(i), shown) + std::string(kCrLf);
    const std::string& formula = memories.Formula(i);
    smem += FillTemplate(formula.empty() ? std::string(" ") : formula,
                         " <input type='text' name='N" + number + "' value='%%' size=25><br>");
    smem += kCrLf;
    if (i == memories.MemoryCount()) {
      digits.SetDigits(requestDigits);
      digits.BuildSignificantFormat();
    }
  }
  return smem;
}

}  // namespace torvane
