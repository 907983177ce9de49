#pragma once
// What the fuzz targets share: a platform and a trace sink that show nothing, a scratch folder in
// memory when the machine has one, and a way to stop at once on a broken promise.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/DebugSink.h"
#include "forms/PlatformServices.h"

namespace torvane::fuzzing {

// A broken promise of the code under test: libFuzzer records the input as a crash.
[[noreturn]] inline void Violated(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Require(bool condition, const char* what) {
  if (!condition) Violated(what);
}

class SilentPlatform : public PlatformServices {
 public:
  void ShowMessage(std::string_view, MessageIcon, std::string_view) override {}
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
  // Cancelled: the "testing" switch then opens no trace file.
  std::string InputBox(std::string_view, std::string_view, std::string_view) override { return ""; }
  void SetBusyCursor(bool) override {}
  void ClearClipboard() override {}
  void SetClipboardText(std::string_view) override {}
  std::string ClipboardText() override { return ""; }
  void ShowModal(ModalWindow&) override {}
  void StartProgram(std::string_view) override {}
  std::chrono::system_clock::time_point Now() override { return {}; }
};

class DiscardingSink : public DebugSink {
 public:
  void WriteLine(std::string_view) override {}
};

// A fresh folder for the life of the process: in /dev/shm when there is one, since the targets
// that write files would otherwise spend their time waiting for the disk.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    const bool memory = std::filesystem::is_directory("/dev/shm", error);
    std::string pattern =
        (memory ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
        "/torvane-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) Violated("no scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// "" for anything but a regular file (reading a folder throws, opening a FIFO blocks).
inline std::string ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "";
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  if (!file) Violated("cannot write a scratch file");
}

}  // namespace torvane::fuzzing
