#pragma once
// A session over the small database with the contribution answer template, and requests sent
// the way the web gateway sends them: a numbered GET request line whose query is form-encoded,
// so a text area's lines arrive as %0D%0A.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/IniDocument.h"
#include "support/DatabaseFixture.h"
#include "text/QueryString.h"

namespace torvane::testing_support {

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
  ContributionFixture() {
    directory.Write("torvanep.ht_", "<mess>%%mess%%</mess>\r\n<err>%%err%%</err>");
    directory.Write("torvanes.ht_", "<HEAD>");
    directory.Write("torvane1.ht_", "<index>%%refs%%</index>");
  }

  Contributions& contributions() { return session->contributions; }

  // Sends the form and returns the answer page's fields once it has been answered.
  ContributionAnswer Send(const ContributionForm& form) {
    Start(form, 7);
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
