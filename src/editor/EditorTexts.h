#pragma once
// The texts of the Modify Database window: its questions and what it says when a file or an
// entry cannot be written.

#include <string>
#include <string_view>

namespace torvane::text {

inline constexpr std::string_view kEditorTitle = "Modify Database";
inline constexpr std::string_view kNewSubcategoryItem = "<NEW>";

inline std::string CreateCategoryQuestion(std::string_view category) {
  return "Do you want to create a new category of " + std::string(category) + "?";
}

inline std::string ReplaceQuestion(std::string_view oldAbbreviation,
                                   std::string_view newAbbreviation) {
  return "Do you want to replace " + std::string(oldAbbreviation) + " with " +
         std::string(newAbbreviation) + "?";
}

inline std::string MainFileNotCopied(std::string_view mainFile, std::string_view workingCopy) {
  return "The database " + std::string(mainFile) + " could not be copied to " +
         std::string(workingCopy) + ", so it cannot be edited now. Nothing has been changed.";
}

inline std::string MainFileNotReplaced(std::string_view mainFile, std::string_view workingCopy) {
  return "The database " + std::string(mainFile) + " could not be replaced by the edited copy " +
         std::string(workingCopy) +
         ". Your changes are kept in the copy; save again, or cancel to leave the database as "
         "it was.";
}

inline std::string EntryNotWritten(std::string_view workingCopy) {
  return "The entry could not be written to " + std::string(workingCopy) + ".";
}

inline std::string BlankInConstantName(std::string_view abbreviation) {
  return "The abbreviation \"" + std::string(abbreviation) +
         "\" holds a blank: a constant is written in angle brackets without blanks, so it could "
         "never be found. The entry is not stored.";
}

// How a message names a character that cannot be stored.
inline std::string CharacterName(char c) {
  switch (c) {
    case '\r':
    case '\n':
      return "a line break";
    case '\t':
      return "a tab";
    case ' ':
      return "a blank";
    case '\0':
      return "a null character";
    default:
      return "the character \"" + std::string(1, c) + "\"";
  }
}

// part names what holds the character: "An abbreviation", "A value", "A description" or
// "A subcategory name". Only an abbreviation refuses "[" and ";", and only at its start; blanks
// and tabs are refused only at either end of a name.
inline std::string CannotStore(std::string_view part, char c) {
  std::string where = " cannot hold ";
  if (c == '[' || c == ';') where = " cannot begin with ";
  if (c == ' ' || c == '\t') where = " cannot begin or end with ";
  return std::string(part) + where + CharacterName(c) + ". The entry is not stored.";
}

}  // namespace torvane::text
