#pragma once
// The parsed INI files that the program's threads share: each file's content is parsed once,
// however many threads read it, and stays unchanged while any of them holds it. Each thread's
// IniFileStore still decides on its own, at each operation, whether it must look at the file
// again; when the bytes it reads are what another thread already parsed, it takes that parse.
//
//   SharedIniDocuments shared;
//   IniFileStore a(shared), b(shared);  // on two threads
//   &a.Load(path) == &b.Load(path);     // one parse of one content

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/IniDocument.h"

namespace torvane {

class SharedIniDocuments {
 public:
  // The parse of content as the file at path holds it; parsed here when no thread has yet.
  // Safe from any thread.
  std::shared_ptr<const IniDocument> Obtain(const std::string& path, std::string_view content);
  // A thread wrote document into the file at path: readers of that content take it.
  void Offer(const std::string& path, std::shared_ptr<const IniDocument> document);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const IniDocument>> latest_;  // by path
};

}  // namespace torvane
