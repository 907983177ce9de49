#include "weblink/PageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "text/WholeFile.h"

namespace torvane {

bool WritePageFile(const std::string& path, const std::string& text, mode_t mode) {
  // Named as the database files' temporaries are, so that the next start removes what a writer
  // killed in the middle of a page left behind.
  std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool written = ::fchmod(descriptor, mode) == 0 && WriteWhole(descriptor, text);
  if (::close(descriptor) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace torvane
