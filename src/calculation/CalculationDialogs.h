#pragma once
// What a calculation asks of the person at the front end while it runs: to read a message (a
// constant that is not found, the new digits setting, an equation without solution) and to
// name the trace file. The failure that ends a line is not among them: it is in the RunResult.
// Without dialogs (a request of the link) nothing is shown and every question answers "".

#include <string>
#include <string_view>

#include "forms/PlatformServices.h"

namespace torvane {

class CalculationDialogs {
 public:
  virtual ~CalculationDialogs() = default;
  virtual void ShowMessage(std::string_view text, MessageIcon icon) = 0;
  // "" when the person gives no answer.
  virtual std::string InputBox(std::string_view prompt, std::string_view title,
                               std::string_view proposed) = 0;
};

// The dialogs of a platform, under the program's title.
class PlatformDialogs : public CalculationDialogs {
 public:
  explicit PlatformDialogs(PlatformServices& platform) : platform_(platform) {}
  void ShowMessage(std::string_view text, MessageIcon icon) override {
    platform_.ShowMessage(text, icon, kProgramTitle);
  }
  std::string InputBox(std::string_view prompt, std::string_view title,
                       std::string_view proposed) override {
    return platform_.InputBox(prompt, title, proposed);
  }

 private:
  PlatformServices& platform_;
};

}  // namespace torvane
