#pragma once
// The folder of the link's answer pages. The pages hold visitors' calculations, names and
// values, and a folder that another user can write to lets him plant links or read what is
// written; so answers go only to a folder of this program's user that no one else may write, and
// are readable by that user alone.

#include <string>

namespace torvane {

// Why folder cannot take answers ("" when it can): missing, no folder, owned by another user, or
// writable by its group or by others.
std::string AnswerFolderProblem(const std::string& folder);

// Makes folder (and the folders above it) when missing, the last one for this user alone; then
// AnswerFolderProblem.
std::string PrepareAnswerFolder(const std::string& folder);

// Replaces the answer page at path (in the answer folder) by text, readable by this user alone,
// as the page writer does: a temporary beside it renamed into place, so a link planted in its
// place is replaced, not followed. Nothing is written when the folder cannot take answers.
[[nodiscard]] bool WriteAnswerPage(const std::string& path, const std::string& text);

}  // namespace torvane
