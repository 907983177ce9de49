/*
 * Reads a contribution out of its fields, cuts the MODIFY text into lines, and decides whether the
 * result can go into INI files unchanged. Read fills the request, LinesOf works on its modify
 * member, and UnstorableInput needs the results of both, so it comes last and before any writing.
 * A refusal is a message from contribution_text, and an empty string means there is no objection.
 * Nothing is kept between calls.
 */
#include "weblink/ContributionRequest.h"

#include <tuple>
#include <utility>

#include "text/QueryString.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"
#include "weblink/ContributionTexts.h"
#include "weblink/ModifyField.h"

namespace torvane {
namespace {

// Splits at the first "=": (before, after), with after = before when there is no "=".
std::pair<std::string, std::string> SplitAtEquals(const std::string& text) {
  // Only the first "=" separates: "a=b=c" gives ("a", "b=c"), "a=" gives ("a", "") and "a" gives
  // ("a", "a").
  const std::size_t at = text.find('=');
  if (at == std::string::npos) return {text, text};
  return {text.substr(0, at), text.substr(at + 1)};
}

std::string CategoryType(std::string_view type) {
  std::string result(type);
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = i == 0 ? UpperAscii(result[i]) : LowerAscii(result[i]);
  }
  return result;
}

// The match is exact: "None" stays a prefix of four letters.
std::string WithoutNone(std::string prefix) {
  return prefix == "none" ? "" : prefix;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// A text that becomes a section or key name: no line break, none of forbidden, no leading ";".
bool StorableName(std::string_view text, std::string_view forbidden) {
  // An empty text passes, and the empty() test also keeps front() from being called on it.
  return !HasLineBreak(text) && text.find_first_of(forbidden) == std::string_view::npos &&
         (text.empty() || text.front() != ';');
}

std::string UnstorableLine(const ContributionLine& line) {
  namespace t = contribution_text;
  if (!line.assigns) return "";
  if (line.name.empty()) return t::NamelessLine(line.text);
  // "=" needs no check here, since LinesOf ends the name at the first one.
  if (!StorableName(line.name, "[]")) return t::Unstorable("The name " + line.name, "[ ]", true);
  if (HasLineBreak(line.value)) return t::Unstorable("The value of " + line.name, "", false);
  return "";
}

}  // namespace

ContributionRequest ContributionRequest::Read(std::string_view raw, std::string_view fields) {
  ContributionRequest request;
  request.modify = ModifyFieldOf(raw, fields);
  request.user = GetQueryValue(fields, "user");
  request.fullName = GetQueryValue(fields, "name");
  std::tie(request.oldPassword, request.newPassword) = SplitAtEquals(GetQueryValue(fields, "pass"));
  // Matters for "old=", which would otherwise ask for an empty password; a plain "old" already
  // filled both.
  if (request.newPassword.empty()) request.newPassword = request.oldPassword;
  request.type = CategoryType(GetQueryValue(fields, "type"));
  // No fallback here, unlike the password: "abc=" and "abc=none" both give an empty new prefix,
  // while "abc" claims and keeps "abc".
  auto [claim, newPrefix] = SplitAtEquals(GetQueryValue(fields, "pre"));
  request.claimedPrefix = WithoutNone(std::move(claim));
  request.newPrefix = WithoutNone(std::move(newPrefix));
  request.go = GetQueryValue(fields, "GO");
  return request;
}

// Any other GO text, an empty one included, means Store.
ContributionAction ContributionRequest::Action() const {
  if (go == "List My Contributions") return ContributionAction::List;
  if (go == "Just Change My Password") return ContributionAction::ChangePassword;
  return ContributionAction::Store;
}

std::vector<ContributionLine> LinesOf(const std::string& modify) {
  std::string walk = modify;
  // Once CR LF is a single separator, one search finds both kinds of line end, and the empty
  // pieces between neighbours are skipped below.
  ReplaceAll(walk, kCrLf, std::string_view(&kListSeparator, 1));
  std::vector<ContributionLine> lines;
  std::size_t from = 0;
  while (from < walk.size()) {
    std::size_t end = walk.find(kListSeparator, from);
    // The last line may lack a separator; from then becomes size + 1, which ends the loop.
    if (end == std::string::npos) end = walk.size();
    ContributionLine line;
    line.text = walk.substr(from, end - from);
    from = end + 1;
    if (line.text.empty()) continue;
    if (const std::size_t equals = line.text.find('='); equals != std::string::npos) {
      line.assigns = true;
      // "my key = x=y" gives the name "mykey" and the value " x=y".
      line.name = RemoveSpaces(line.text.substr(0, equals));
      line.value = line.text.substr(equals + 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string UnstorableInput(const ContributionRequest& request,
                            const std::vector<ContributionLine>& lines) {
  namespace t = contribution_text;
  if (!StorableName(request.user, "[]=")) return t::Unstorable("The user", "[ ] =", true);
  if (HasLineBreak(request.fullName)) return t::Unstorable("The full name", "", false);
  if (request.Action() != ContributionAction::Store) return "";
  // A ":" in the type would let "type:name" record keys of two categories coincide.
  if (!StorableName(request.type, "[]=:")) {
    return t::Unstorable("The category type", "[ ] = :", true);
  }
  // Prefixes may begin with ";", so StorableName is not used and the message is built with asKey
  // false.
  for (const std::string* prefix : {&request.claimedPrefix, &request.newPrefix}) {
    if (HasLineBreak(*prefix) || prefix->find_first_of("[]=|") != std::string::npos) {
      return t::Unstorable("The prefix", "[ ] = |", false);
    }
  }
  for (const ContributionLine& line : lines) {
    if (std::string refused = UnstorableLine(line); !refused.empty()) return refused;
  }
  return "";
}

}  // namespace torvane
