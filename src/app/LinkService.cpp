#include "app/LinkService.h"

#include <filesystem>
#include <system_error>

#include "app/Session.h"
#include "forms/EventLoop.h"
#include "forms/MainWindowView.h"
#include "weblink/LinkSettings.h"

namespace torvane {
namespace {

RequestLinkParts LinkParts(Session& session, EventLoop& loop) {
  return {session.window, session.platform, session.io,     session.flags, session.statement,
          session.digits, session.memories, session.driver, loop,          session.store};
}

HttpServerSettings ServerSettings(const LinkSettings& link, const LinkServiceOptions& options) {
  HttpServerSettings settings;
  settings.address = link.address;
  settings.port = options.port.value_or(link.port);
  settings.answerThreads = options.answerThreads.value_or(link.threads);
  settings.threads = options.threads;
  return settings;
}

}  // namespace

LinkService::LinkService(Session& session, EventLoop& loop, LinkServiceOptions options)
    : session_(session),
      loop_(loop),
      options_(std::move(options)),
      link_(LinkParts(session, loop), LinkSettings::Read(session.ini, session.files)),
      address_(link_.Settings().address),
      gateway_(options_.firstGatewayNumber, options_.lastGatewayNumber),
      site_(session.files.programDirectory),
      hosts_(address_, link_.Settings().hostNames),
      routes_({[this](std::string command) { return Execute(std::move(command)); }, board_,
               gateway_, site_, hosts_, options_.answerCalculation},
              options_.limits),
      server_(
          ServerSettings(link_.Settings(), options_),
          [this](const HttpRequest& request) { return routes_.Handle(request); },
          [this](const HttpRequest& request) { return routes_.AnswersAtOnce(request); }) {
  link_.SetContributionService(options_.contributions);
  link_.SetEvents(this);
  LabelArray& items = session.window.lnkWWW();
  for (int n = 0; n <= link_.LinkLabelCount(); ++n) {
    if (items.Exists(n)) board_.Set(n, items.Item(n).Caption());
  }
}

LinkService::~LinkService() {
  Stop();
  link_.SetEvents(nullptr);
}

bool LinkService::Start() {
  std::error_code ignored;
  std::filesystem::create_directories(link_.Settings().answerDirectory, ignored);
  WriteMissingPages();
  if (!server_.Start()) return false;
  hosts_.SetPort(server_.Port());
  return true;
}

void LinkService::Stop() {
  stopped_ = true;
  gateway_.Close();
  board_.Close();
  server_.Stop();
}

void LinkService::WriteMissingPages() {
  if (!options_.writeReferencePages) return;
  bool missing = false;
  for (std::string_view page : SiteFiles::kGeneratedPages) {
    std::error_code error;
    const std::string path = session_.files.programDirectory + "/" + std::string(page);
    if (!std::filesystem::exists(path, error)) missing = true;
  }
  if (!missing) return;
  session_.flags.QuietMode = true;
  try {
    options_.writeReferencePages();
  } catch (...) {
    // Pages that could not be written are simply not served.
  }
  session_.flags.QuietMode = false;
}

bool LinkService::Execute(std::string command) {
  if (stopped_) return false;
  if (posted_.fetch_add(1) + queued_.load() >= options_.queueLimit) {
    --posted_;
    return false;
  }
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive, command = std::move(command)] {
    if (!alive.lock()) return;
    --posted_;
    link_.Form_LinkExecute(command);
  });
  return true;
}

void LinkService::LinkItemChanged(int n, std::string_view text) {
  board_.Set(n, std::string(text));
}

void LinkService::ReplyPublished(int n, std::string_view reply) {
  gateway_.Replied(n, std::string(reply));
}

void LinkService::RequestDropped(int n) {
  gateway_.Dropped(n);
}

void LinkService::QueueLengthChanged(int length) {
  queued_ = static_cast<std::size_t>(std::max(length, 0));
}

}  // namespace torvane
