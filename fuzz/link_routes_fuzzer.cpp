// The link's HTTP endpoints as the server hands them requests (LinkRoutes::Handle on any method,
// path, query, form type, body and peer), with the request link behind them answering every
// command at once: Handle never throws and answers with a status it knows; /link/ answers
// loopback peers only; the site serves its allow-list and nothing else (never a database file, a
// template, or a file outside web/, however the path reaches it); a calculation's answer is its
// answer page, whose only markup is the program's, and comes without waiting; every request
// number of the gateway is free again after its request; no file of the database changes.
//
// Input, from the end: method, peer, form type, the start of the path (each one of a few) and the
// length of the rest of the path (up to 64 bytes); from the front: the query (up to 512 bytes),
// the rest of the path, then the body. Contributions are
// answered by a stand-in at once (their own target is link_request); equations are refused as
// by a full queue, since settling one sets the pace (the equation target covers them).

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "FuzzLink.h"
#include "weblink/ContributionService.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/LinkRoutes.h"
#include "weblink/PageFile.h"
#include "weblink/PeerAddress.h"
#include "weblink/ServedHosts.h"
#include "weblink/SiteFiles.h"

namespace {

using torvane::fuzzing::Require;

// In every file the site must never serve.
constexpr std::string_view kSecret = "NEVER-SERVED-7f3a";

// A contribution answered at once with a fixed page.
class InstantContributions final : public torvane::ContributionService {
 public:
  void StartContribution(const std::string&, const std::string&, const std::string& answerFile,
                         std::function<void()> answered) override {
    torvane::WritePageFile(answerFile, "mess=stand-in\r\nerr=SUCCESS!\r\n");
    answered();
  }
};

// The query decoded as the HTTP library decodes it: '&' between fields, the first '=' between
// name and value, "%XX" and '+' decoded; the first value of a name counts.
std::map<std::string, std::string> Parameters(std::string_view query) {
  auto decode = [](std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto hex = [&](std::size_t at) {
        const char c = text[at];
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
      };
      if (text[i] == '%' && i + 2 < text.size() && hex(i + 1) && hex(i + 2)) {
        decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        decoded += text[i] == '+' ? ' ' : text[i];
      }
    }
    return decoded;
  };
  std::map<std::string, std::string> parameters;
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view field = query.substr(0, end);
    const std::size_t equals = std::min(field.find('='), field.size());
    const std::string_view value =
        equals < field.size() ? field.substr(equals + 1) : std::string_view();
    parameters.emplace(decode(field.substr(0, equals)), decode(value));
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  return parameters;
}

class Endpoints : private torvane::LinkEvents {
 public:
  Endpoints() : link_(session_), site_(link_.Directory()) {
    link_.link().SetContributionService(&contributions_);
    link_.SetEvents(this);
    MakeSite();
  }

  void Check(const torvane::HttpRequest& request) {
    torvane::Session& s = link_.session();
    const auto main = torvane::fuzzing::IdentityOf(s.files.mainIniFile);
    const auto contributed = torvane::fuzzing::IdentityOf(s.files.contributedIniFile);
    const torvane::HttpReply reply = routes_.Handle(request);
    static const std::set<int> kStatuses = {200, 204, 400, 403, 404, 405, 415, 503};
    Require(kStatuses.count(reply.status) != 0, "a known status (never 504 here)");
    const bool linkPath = request.path.rfind("/link/", 0) == 0;
    if (linkPath && !torvane::IsLoopbackAddress(request.remoteAddress)) {
      Require(reply.status == 403, "the link answers loopback peers only");
    }
    if (request.path == "/calc") {
      if (reply.status == 200) {
        Require(torvane::fuzzing::OnlyProgramMarkup(reply.body, {}),
                "an answer page holds only the program's markup");
      }
    } else {
      Require(reply.body.find(kSecret) == std::string::npos, "nothing secret is ever served");
      if (reply.status == 200 && !linkPath) {
        Require(served_.count(reply.body) != 0, "the site serves its own files only");
      }
    }
    Require(torvane::fuzzing::IdentityOf(s.files.mainIniFile) == main &&
                torvane::fuzzing::IdentityOf(s.files.contributedIniFile) == contributed,
            "no request changes the database");
    for (int i = 0; i < kGatewayNumbers; ++i) {
      Require(gateway_.Begin().has_value(), "every gateway number is free again");
    }
    for (int n = 1; n <= kGatewayNumbers; ++n)
      gateway_.Withdraw(n);
    const std::string answers = link_.link().Settings().answerDirectory;
    for (const std::string& entry : torvane::fuzzing::EntriesOf(answers)) {
      Require(entry.rfind("linkr", 0) == 0 && entry.find(".htm") == entry.size() - 4,
              "only answer pages in the answer directory");
      std::filesystem::remove(answers + "/" + entry);
    }
    session_.Reset({});
  }

 private:
  static constexpr int kGatewayNumbers = 4;

  bool Execute(const std::string& command) {
    if (torvane::fuzzing::FuzzLink::SolvesAnEquation(command)) return false;
    torvane::RequestLink& link = link_.link();
    link.Execute(command);
    while (!link.Queue().empty())
      link.AnswerOldestRequest();
    return true;
  }

  void Write(const std::string& relative, const std::string& content, bool served) {
    const std::string path = link_.Directory() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    torvane::fuzzing::WriteWholeFile(path, content);
    if (served) served_.insert(content);
  }
  void Link(const std::string& relative, const std::string& target) {
    std::filesystem::create_symlink(target, link_.Directory() + "/" + relative);
  }

  void MakeSite() {
    const std::string secret(kSecret);
    torvane::Session& s = link_.session();
    for (const std::string* file :
         {&s.files.mainIniFile, &s.files.contributedIniFile, &s.files.passwordIniFile}) {
      torvane::fuzzing::WriteWholeFile(
          *file, torvane::fuzzing::ReadWholeFile(*file) + "\n; " + secret + "\n");
    }
    for (const char* page : {"torvane1.htm", "torvanec.htm", "torvanee.htm", "torvanem.htm"}) {
      Write(page, std::string("page ") + page, true);
    }
    Write("web/site.css", "body{}", true);
    Write("web/page.htm", "web page", true);
    Write("web/scripts/app.js", "app()", true);
    Write("TORVANE.IN_", secret, false);
    Write("secret.txt", secret, false);
    Write("web/copy.ini", secret, false);
    Write("web/.hidden", secret, false);
    Write("web/scripts/t.ht_", secret, false);
    Write("web/scripts/y.IN_", secret, false);
    Link("web/out.css", "../secret.txt");
    Link("web/db.css", "../TORVANE.INI");
    Link("web/up", "..");
    Link("web/same.css", "site.css");
    Link("web/loop.css", "loop.css");
  }

  void LinkItemChanged(int n, std::string_view text) override { board_.Set(n, std::string(text)); }
  void ReplyPublished(int n, std::string_view reply) override {
    gateway_.Replied(n, std::string(reply));
  }
  void RequestDropped(int n) override { gateway_.Dropped(n); }
  void QueueLengthChanged(int) override {}

  torvane::fuzzing::FuzzSession session_;
  torvane::fuzzing::FuzzLink link_;
  InstantContributions contributions_;
  torvane::LinkItemBoard board_;
  torvane::GatewayRequests gateway_{1, kGatewayNumbers};
  torvane::SiteFiles site_;
  torvane::ServedHosts hosts_;
  std::set<std::string> served_;
  torvane::LinkRoutes routes_{{[this](std::string command) { return Execute(command); },
                               {},
                               board_,
                               gateway_,
                               site_,
                               hosts_},
                              {std::chrono::milliseconds(0), std::chrono::milliseconds(0)}};
};

template <std::size_t N>
const char* OneOf(FuzzedDataProvider& input, const char* const (&choices)[N]) {
  return choices[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Endpoints endpoints;
  static constexpr const char* kMethods[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "get", ""};
  static constexpr const char* kPeers[] = {"127.0.0.1", "::1",      "::ffff:127.0.0.1",
                                           "127.9.9.9", "10.0.0.1", "::ffff:10.0.0.1",
                                           "",          "localhost"};
  static constexpr const char* kTypes[] = {"application/x-www-form-urlencoded",
                                           "application/x-www-form-urlencoded; charset=UTF-8",
                                           " Application/X-WWW-Form-URLencoded ;",
                                           "text/plain",
                                           "",
                                           "multipart/form-data"};
  static constexpr const char* kPaths[] = {"/calc", "/link/execute", "/link/item/", "/",
                                           "/web/", "/torvane1.htm", "/link/",      ""};
  FuzzedDataProvider input(data, size);
  torvane::HttpRequest request;
  request.method = OneOf(input, kMethods);
  request.remoteAddress = OneOf(input, kPeers);
  request.contentType = OneOf(input, kTypes);
  request.path = OneOf(input, kPaths);
  const std::size_t pathLength = input.ConsumeIntegralInRange(0, 64);
  request.query = input.ConsumeRandomLengthString(512);
  request.path += input.ConsumeBytesAsString(pathLength);
  request.parameters = Parameters(request.query);
  request.body = input.ConsumeRemainingBytesAsString();
  endpoints.Check(request);
  return 0;
}
