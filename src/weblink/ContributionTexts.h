/*
 * Builds the wording of contribution answers, with fixed sentences as constants and the others put
 * together from the caller's values. The functions keep no state and check nothing, so the caller
 * must pick the text that matches what really happened. Everything is inline, which lets several
 * source files include the header. The input checks in ContributionRequest.cpp take their refusals
 * from Unstorable and NamelessLine.
 */
#pragma once
// The texts of the contribution answers: messages of the err field and reports of the mess
// field. Each takes the user's texts as they are; the page escapes them.

#include <string>
#include <string_view>

namespace torvane::contribution_text {

inline constexpr std::string_view kSuccess = "SUCCESS!";
inline constexpr std::string_view kTransmission =
    "Transmission difficulties. Try sending less data.";
inline constexpr std::string_view kIncomplete =
    "Name/User/Password information is not complete. Make sure you use your full email "
    "address, with an '@' sign.";
inline std::string InvalidPassword(std::string_view user) {
  // The view is copied into a std::string because + does not join a string and a string_view.
  return "Invalid password for " + std::string(user);
}
inline constexpr std::string_view kNoContributions = "You have no contributions to date";
inline constexpr std::string_view kTypeMissing = "Category type is missing";
// An empty prefix is shown as 'none', the word a request uses for it: type "Gene" with no prefix
// gives "Prefix for type Contributed-Gene must be 'none'".
inline std::string PrefixMustBe(std::string_view type, std::string_view currentPrefix) {
  return "Prefix for type Contributed-" + std::string(type) + " must be '" +
         std::string(currentPrefix.empty() ? "none" : currentPrefix) + "'";
}
inline std::string ReservedDefinition(std::string_view prefixedName) {
  return "<" + std::string(prefixedName) + "> is a reserved definition";
}
inline std::string PermissionDenied(std::string_view type, std::string_view name) {
  return "permission denied for " + std::string(type) + ":" + std::string(name);
}

// Reports.
inline std::string ListingHead(std::string_view user) {
  return "Contributions of " + std::string(user) + " to date include:";
}
inline constexpr std::string_view kPasswordChanged = "OK--password changed";
inline constexpr std::string_view kPasswordNotChanged = "Password was NOT changed";
// An empty prefix is not replaced by "none" here; the text then ends in "<...>".
inline std::string StoringHead(std::string_view type, std::string_view newPrefix) {
  return "[Contributed-" + std::string(type) + "] <" + std::string(newPrefix) + "...>";
}
// For a line whose assigns is false: UnstorableInput lets such a line pass, so it is reported and
// not refused.
inline std::string IgnoringLine(std::string_view line) {
  return "ignoring line (no '=' sign): " + std::string(line);
}

// Input that would change the layout of the files, and files that could not be written.
// asKey: the text also becomes a section or key name, which may not begin with ";".
inline std::string Unstorable(std::string_view what, std::string_view forbidden, bool asKey) {
  // forbidden is only display text, with blanks between the characters; the set really tested
  // stands in ContributionRequest.cpp, and the two must change together. ("The user", "[ ] =",
  // true) gives "The user may not contain line breaks or the characters [ ] = and may not begin
  // with ;".
  std::string text = std::string(what) + " may not contain line breaks";
  if (!forbidden.empty()) text += " or the characters " + std::string(forbidden);
  if (asKey) text += " and may not begin with ;";
  return text;
}
// For a line such as "=5", or one with only blanks before the "=", since LinesOf removes those.
inline std::string NamelessLine(std::string_view line) {
  return "The line " + std::string(line) + " has no name before its '=' sign";
}
// The texts ending in "nothing was changed" are true only while no file has been altered, so they
// fit a failure before the first successful write.
inline constexpr std::string_view kNotProcessed =
    "The request could not be processed; nothing was changed";
inline constexpr std::string_view kPasswordNotStored =
    "The password could not be stored; nothing was changed";
inline constexpr std::string_view kPasswordFileNotWritten =
    "The password file could not be written; nothing was changed";
inline constexpr std::string_view kContributedFileNotWritten =
    "The contributed file could not be written; nothing was changed";
// Narrower than the texts above: it speaks for the values alone and does not say that nothing else
// changed.
inline constexpr std::string_view kValuesNotWritten =
    "The contributed file could not be written; no value was stored";
inline constexpr std::string_view kValuesNotStored =
    "The values could not be stored: the files could not be written; nothing was stored";

// The bounds of what a request, a user and a file may hold.
inline std::string TooManyLines(std::size_t limit) {
  return "Send at most " + std::to_string(limit) +
         " lines in one contribution; nothing was changed";
}
inline std::string TooManyValues(std::size_t limit) {
  return "A contributor may keep at most " + std::to_string(limit) +
         " values; delete some first. Nothing was stored";
}
// With byAddress true the user is left out of the text. ("u", false, 30) gives "Too many wrong
// passwords for u: try again in 30 s"; seconds is printed as given, even zero.
inline std::string TryAgainIn(std::string_view user, bool byAddress, int seconds) {
  return "Too many wrong passwords " +
         (byAddress ? std::string("from your address") : "for " + std::string(user)) +
         ": try again in " + std::to_string(seconds) + " s";
}
inline constexpr std::string_view kTooManyWaiting =
    "Too many contributions are waiting to be checked; try again in a few seconds";
// A bound on the stored values as a whole, where TooManyValues speaks of one contributor's share;
// deleting own values is therefore not suggested.
inline constexpr std::string_view kFileFull =
    "The contributed values have reached the size this server allows; nothing was stored";
inline constexpr std::string_view kPasswordFileFull =
    "This server takes no more contributors at present; nothing was changed";

}  // namespace torvane::contribution_text
