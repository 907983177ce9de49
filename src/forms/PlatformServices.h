#pragma once
// The services of the desktop that the logic needs: message and input boxes, the cursor, the
// clipboard, modal windows, starting a program and the clock. Qt implements them for the window;
// the one-shot and headless modes and the tests have their own.

#include <chrono>
#include <string>
#include <string_view>

namespace torvane {

inline constexpr std::string_view kProgramTitle = "Velquor";

enum class MessageIcon { None, Exclamation, Question, Information, Critical };

// A secondary window that can be shown modally (the simplex window, the database editor).
class ModalWindow {
 public:
  virtual ~ModalWindow() = default;
  virtual std::string_view WindowName() const = 0;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  virtual void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) = 0;
  // Yes/No question with the question icon; true for Yes.
  virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
  // "" when cancelled.
  virtual std::string InputBox(std::string_view prompt, std::string_view title,
                               std::string_view proposed) = 0;
  virtual void SetBusyCursor(bool busy) = 0;

  virtual void ClearClipboard() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  virtual std::string ClipboardText() = 0;

  // Shows the window and returns when the user has closed it.
  virtual void ShowModal(ModalWindow& window) = 0;
  // Starts a program from a command line without waiting; failures are ignored.
  virtual void StartProgram(std::string_view commandLine) = 0;
  virtual std::chrono::system_clock::time_point Now() = 0;
};

}  // namespace torvane
