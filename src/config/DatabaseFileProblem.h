#pragma once
// What keeps the main database file from giving the program its atomic weights, in words the
// user can act on: missing, not a file, unreadable, empty, lines the reader cannot see, or no
// [AtomicWeights] section; before all that, a folder for the files that could not be made.

#include <string>

#include "config/ProgramFiles.h"

namespace torvane {

// The folder's problem (files.folderProblem) when there is one; else "" when the file gave
// atomic weights (hasAtomicWeights), else the reason it did not.
std::string DatabaseFileProblem(const ProgramFiles& files, bool hasAtomicWeights);

}  // namespace torvane
