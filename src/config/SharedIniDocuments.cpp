#include "config/SharedIniDocuments.h"

namespace torvane {

std::shared_ptr<const IniDocument> SharedIniDocuments::Obtain(const std::string& path,
                                                              std::string_view content) {
  {
    const std::lock_guard lock(mutex_);
    const auto found = latest_.find(path);
    if (found != latest_.end() && found->second->Content() == content) return found->second;
  }
  // Parsed outside the lock: a large file must not hold up the readers of the others.
  auto parsed = std::make_shared<const IniDocument>(IniDocument::Parse(content));
  const std::lock_guard lock(mutex_);
  std::shared_ptr<const IniDocument>& latest = latest_[path];
  if (latest != nullptr && latest->Content() == content) return latest;  // a thread was faster
  latest = parsed;
  return parsed;
}

void SharedIniDocuments::Offer(const std::string& path,
                               std::shared_ptr<const IniDocument> document) {
  const std::lock_guard lock(mutex_);
  latest_[path] = std::move(document);
}

}  // namespace torvane
