/*
 * Joins one session's request link to the HTTP server. A request reaches routes_ on a server
 * thread; a command goes through Execute to the event loop, where link_ runs it. What the link
 * reports comes back through the LinkEvents overrides, which copy it to board_ and gateway_ for
 * the server's threads. posted_ and queued_ together bound the commands waiting.
 */
#include "app/LinkService.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/Session.h"
#include "forms/EventLoop.h"
#include "weblink/AnswerFolder.h"
#include "weblink/LinkSettings.h"

namespace torvane {
namespace {

// An option that is set wins even when it is 0, so port 0 in the options replaces a configured
// port.
HttpServerSettings ServerSettings(const LinkSettings& link, const LinkServiceOptions& options) {
  HttpServerSettings settings;
  settings.address = link.address;
  settings.port = options.port.value_or(link.port);
  settings.answerThreads = options.answerThreads.value_or(link.threads);
  settings.threads = options.threads;
  return settings;
}

}  // namespace

// Members are built in the order the class declares them: calculators_, address_, hosts_ and
// server_ read link_.Settings(), so link_ must stay declared before them.
LinkService::LinkService(Session& session, EventLoop& loop, LinkServiceOptions options)
    : session_(session),
      loop_(loop),
      options_(std::move(options)),
      lists_(session.ini, session.files),
      calculator_(
          {session.ini, session.files, lists_, session.elements, calculationOptions_, solver_}),
      link_({session.platform, calculator_, loop, session.store},
            LinkSettings::Read(session.ini, session.files)),
      calculators_(session, link_.Settings().answerTemplate),
      address_(link_.Settings().address),
      gateway_(options_.firstGatewayNumber, options_.lastGatewayNumber),
      site_(session.files.programDirectory),
      hosts_(address_, link_.Settings().hostNames),
      routes_({[this](std::string command) { return Execute(std::move(command)); },
               [this](const std::string& fields) { return calculators_.Answer(fields); }, board_,
               gateway_, site_, hosts_},
              options_.limits),
      server_(
          ServerSettings(link_.Settings(), options_),
          [this](const HttpRequest& request) { return routes_.Handle(request); },
          [this](const HttpRequest& request) { return routes_.AnswersAtOnce(request); }) {
  lists_.FollowFiles();
  link_.SetContributionService(options_.contributions);
  if (options_.contributions != nullptr) options_.contributions->SetRequestSenders(&gateway_);
  link_.SetEvents(this);
  // The bound is inclusive: a count of 3 reads items 0 to 3. Items without a value are left unset
  // on the board.
  for (int n = 0; n <= link_.LinkItemCount(); ++n) {
    if (const std::optional<std::string> item = link_.Item(n)) board_.Set(n, *item);
  }
}

LinkService::~LinkService() {
  Stop();
  // board_ and gateway_ are destroyed before link_, so the link must not report to them any more.
  link_.SetEvents(nullptr);
}

bool LinkService::Start() {
  // Said once: until it is mended no answer page is written.
  if (const std::string problem = PrepareAnswerFolder(link_.Settings().answerDirectory);
      !problem.empty()) {
    std::fprintf(stderr, "torvane: %s: the link writes no answer pages there\n", problem.c_str());
  }
  WriteMissingPages();
  if (!server_.Start()) return false;
  // With port 0 the real port is known only once the server listens.
  hosts_.SetPort(server_.Port());
  return true;
}

void LinkService::Stop() {
  // Refuses new commands first, then ends the waits, since server_.Stop() waits for threads that
  // may be sitting in one. The destructor calls this again after an explicit Stop.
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
  // Counting before testing gives each thread its own place. With a limit of 1024, 1000 posted and
  // 24 queued, the next command is refused and its place given back.
  if (posted_.fetch_add(1) + queued_.load() >= options_.queueLimit) {
    --posted_;
    return false;
  }
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive, command = std::move(command)] {
    // Tested before any member is touched, because `this` may be gone by now.
    if (!alive.lock()) return;
    --posted_;
    link_.Execute(command);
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
  // A negative length would turn into a huge unsigned number and make Execute refuse every
  // command.
  queued_ = static_cast<std::size_t>(std::max(length, 0));
}

}  // namespace torvane
