#pragma once
// A session over the small database with the contribution answer template, and requests sent
// the way the web gateway sends them: a numbered GET request line whose query is form-encoded,
// so a text area's lines arrive as %0D%0A. The work off the state thread (password checks, the
// writing of the files) is done at once or held until the test lets it run.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "config/IniDocument.h"
#include "support/DatabaseFixture.h"
#include "text/QueryString.h"
#include "weblink/OffThreadWork.h"

namespace torvane::testing_support {

// Holds the work until the test lets it run, each piece with its completion, in the order given.
class HeldWork : public OffThreadWork {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    held.emplace_back(std::move(work), std::move(done));
  }
  void FinishOldest() {
    auto [work, done] = std::move(held.front());
    held.pop_front();
    work();
    done();
  }
  std::deque<std::pair<std::function<void()>, std::function<void()>>> held;
};

enum class Executor { Immediate, Held };
inline const char* NameOf(Executor executor) {
  return executor == Executor::Immediate ? "Immediate" : "Held";
}
inline void PrintTo(Executor executor, std::ostream* os) {
  *os << NameOf(executor);
}
inline std::string ExecutorName(const testing::TestParamInfo<Executor>& info) {
  return NameOf(info.param);
}

// What a form sends; a field left at nullopt is not sent at all.
struct ContributionForm {
  std::optional<std::string> modify;
  std::optional<std::string> user = "ann@example.org";
  std::optional<std::string> name = "Ann Smith";
  std::optional<std::string> pass = "secret-ann";
  std::optional<std::string> type = "Gases";
  std::optional<std::string> pre = "none";
  std::optional<std::string> go = "Submit";
};

struct ContributionAnswer {
  std::string mess;  // "" when the page has no report
  std::string err;
};

inline std::string FormEncode(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '*') {
      encoded += c;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[u >> 4];
      encoded += kHex[u & 15];
    }
  }
  return encoded;
}

inline std::string RawRequest(const ContributionForm& form, int number = 7) {
  std::vector<std::pair<std::string, const std::optional<std::string>*>> fields = {
      {"MODIFY", &form.modify}, {"user", &form.user}, {"name", &form.name}, {"pass", &form.pass},
      {"type", &form.type},     {"pre", &form.pre},   {"GO", &form.go}};
  std::string query;
  for (const auto& [name, value] : fields) {
    if (!value->has_value()) continue;
    query += (query.empty() ? "" : "&") + name + "=" + FormEncode(**value);
  }
  return std::to_string(number) + " GET /calc?" + query + " HTTP/1.1";
}

class ContributionFixture : public DatabaseFixture {
 public:
  explicit ContributionFixture(Executor executor = Executor::Immediate) {
    directory.Write("torvanep.ht_", "<mess>%%mess%%</mess>\r\n<err>%%err%%</err>");
    directory.Write("torvanes.ht_", "<HEAD>");
    directory.Write("torvane1.ht_", "<index>%%refs%%</index>");
    if (executor == Executor::Held) contributions().UseWork(held);
  }

  Contributions& contributions() { return session->contributions; }

  // Sends the form and returns the answer page's fields once it has been answered. Held work is
  // let run piece by piece; until the last piece (the writing of the files) the files stay as
  // they were: nothing is written on the state thread.
  ContributionAnswer Send(const ContributionForm& form) {
    bool answered = false;
    const Files before = DatabaseFiles();
    Start(form, 7, [&] { answered = true; });
    while (!answered && !held.held.empty()) {
      EXPECT_EQ(DatabaseFiles(), before) << "a database file written on the state thread";
      held.FinishOldest();
    }
    EXPECT_TRUE(answered);
    return Answer(7);
  }

  void Start(const ContributionForm& form, int number, std::function<void()> answered = {}) {
    const std::string raw = RawRequest(form, number);
    contributions().StartContribution(
        raw, DecodeQueryString(raw), AnswerFile(number), answered ? std::move(answered) : [] {});
  }

  std::string AnswerFile(int number) const {
    return directory.File("linkr" + std::to_string(number) + ".htm");
  }

  ContributionAnswer Answer(int number) const {
    const std::string page = directory.Read("linkr" + std::to_string(number) + ".htm");
    return {Between(page, "<mess>", "</mess>"), Between(page, "<err>", "</err>")};
  }

  // A value as stored, nullopt when the key is missing.
  std::optional<std::string> Stored(const std::string& file, const std::string& section,
                                    const std::string& key) const {
    const IniDocument document = IniDocument::Parse(directory.Read(file));
    const auto value = document.Value(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
  }
  std::optional<std::string> Contributed(const std::string& section, const std::string& key) const {
    return Stored("TORVANEC.INI", section, key);
  }
  std::optional<std::string> Password(const std::string& section, const std::string& key) const {
    return Stored("TORVANEP.INI", section, key);
  }

  // The contributed and the password file as they are on disk ("-" when missing).
  using Files = std::pair<std::string, std::string>;
  Files DatabaseFiles() const {
    auto read = [this](const char* name) {
      return std::filesystem::is_regular_file(directory.File(name)) ? directory.Read(name) : "-";
    };
    return {read("TORVANEC.INI"), read("TORVANEP.INI")};
  }

  HeldWork held;

 private:
  static std::string Between(const std::string& text, const std::string& open,
                             const std::string& close) {
    const std::size_t start = text.find(open);
    if (start == std::string::npos) return "<missing>";
    const std::size_t end = text.find(close, start);
    return text.substr(start + open.size(), end - start - open.size());
  }
};

}  // namespace torvane::testing_support
