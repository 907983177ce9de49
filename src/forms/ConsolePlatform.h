#pragma once
// The platform of the one-shot and console modes: message boxes become lines on standard error,
// questions are answered No and input boxes "", no window is ever shown, and the clipboard is the
// desktop's through its tool, written once when the run is over.

#include <cstdio>
#include <string>

#include "forms/DesktopClipboard.h"
#include "forms/PlatformServices.h"

namespace torvane {

class ConsolePlatform : public PlatformServices {
 public:
  explicit ConsolePlatform(std::FILE* messages = stderr) : messages_(messages) {}

  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) override;
  bool AskYesNo(std::string_view text, std::string_view title) override;
  std::string InputBox(std::string_view prompt, std::string_view title,
                       std::string_view proposed) override;
  void SetBusyCursor(bool) override {}
  void ClearClipboard() override;
  void SetClipboardText(std::string_view text) override;
  std::string ClipboardText() override;
  void ShowModal(ModalWindow&) override {}
  void StartProgram(std::string_view commandLine) override {
    if (startsPrograms_) StartDetached(commandLine);
  }
  // A server without a display (the headless program) starts no program: nobody would see it.
  void StopStartingPrograms() { startsPrograms_ = false; }
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }

  // Hands the last clipboard text to the desktop, when the run changed it.
  void FlushClipboard();
  // Whether the desktop's clipboard can be read (a display and a tool are there).
  bool CanReadClipboard() const { return desktop_.CanRead(); }
  // Text put in front of every message from now on ("line 3: " while line 3 runs).
  void SetMessagePrefix(std::string_view prefix) { messagePrefix_ = prefix; }

 private:
  std::FILE* messages_;
  std::string messagePrefix_;
  DesktopClipboard desktop_;
  std::string clipboard_;
  bool clipboardChanged_ = false;
  bool startsPrograms_ = true;
};

}  // namespace torvane
