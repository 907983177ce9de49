#pragma once
// The desktop's services in Qt: message, question and input boxes, the busy cursor, the
// clipboard, modal secondary windows, starting a program and the clock.

#include <QPointer>
#include <QWidget>

#include "forms/PlatformServices.h"

namespace torvane {

class ModalViews;

class QtPlatform : public PlatformServices {
 public:
  explicit QtPlatform(const ModalViews& modals) : modals_(modals) {}
  ~QtPlatform() override;

  // The window that message boxes belong to when no other window of the program is active.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) override;
  bool AskYesNo(std::string_view text, std::string_view title) override;
  std::string InputBox(std::string_view prompt, std::string_view title,
                       std::string_view proposed) override;
  void SetBusyCursor(bool busy) override;
  void ClearClipboard() override;
  void SetClipboardText(std::string_view text) override;
  std::string ClipboardText() override;
  // Runs the dialog bound to the window's logic until it closes; nothing without one.
  void ShowModal(ModalWindow& window) override;
  void StartProgram(std::string_view commandLine) override;
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }

 private:
  QWidget* DialogParent() const;

  const ModalViews& modals_;
  QPointer<QWidget> mainWindow_;
  bool busy_ = false;
};

}  // namespace torvane
