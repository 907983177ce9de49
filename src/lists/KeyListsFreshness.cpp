/*
 * Compares the identities of both INI files with those from the previous call.
 */
#include "lists/KeyListsFreshness.h"

#include "config/ProgramFiles.h"

namespace torvane {

bool KeyListsFreshness::Changed(const ProgramFiles& files) {
  const std::array<FileIdentity, 2> now = {FileIdentity::OfPath(files.mainIniFile),
                                           FileIdentity::OfPath(files.contributedIniFile)};
  const bool changed = !looked_ || !now[0].SameFile(seen_[0]) || !now[1].SameFile(seen_[1]);
  looked_ = true;
  // Stored on every call, so one change is reported only once.
  seen_ = now;
  return changed;
}

}  // namespace torvane
