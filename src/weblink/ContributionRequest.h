#pragma once
// A contribution request as read from its fields, its MODIFY lines, and the check that none of
// its texts would change the layout of the INI files it is written to.

#include <string>
#include <string_view>
#include <vector>

namespace torvane {

enum class ContributionAction { Store, List, ChangePassword };

struct ContributionRequest {
  std::string modify;  // the lines to store, CR LF between them
  std::string user;    // e-mail address: key of the password entry, name of the record section
  std::string fullName;
  std::string oldPassword, newPassword;  // pass, or old=new; new is old when not given
  std::string type;                      // first letter upper case, the rest lower case
  std::string claimedPrefix, newPrefix;  // pre, or claim=new; "none" stands for ""
  std::string go;

  // raw: the request as it arrived (the MODIFY field is decoded from it); fields: decoded.
  static ContributionRequest Read(std::string_view raw, std::string_view fields);
  ContributionAction Action() const;
};

struct ContributionLine {
  std::string text;
  bool assigns = false;  // has an "=": name and value are set
  std::string name;      // the text before the "=" without any blank
  std::string value;     // the text after it, unchanged
};

// The non-empty lines of a MODIFY text, in order.
std::vector<ContributionLine> LinesOf(const std::string& modify);

// Why the request's texts cannot be written safely, "" when they can: a line break anywhere
// would add lines to a file, "[", "]" or "=" in a section or key would move other keys, and a
// "|" in a prefix would move the category's owner. The category and the lines are checked
// only for the storing action, which alone writes them.
std::string UnstorableInput(const ContributionRequest& request,
                            const std::vector<ContributionLine>& lines);

}  // namespace torvane
