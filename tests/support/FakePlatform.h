/*
 * Stands in for the platform without opening anything: calls leave their arguments in public
 * fields, and questions take their answers from queues that a test fills beforehand. The test runs
 * the logic against it and then compares the fields. Recorded entries and unused answers stay from
 * one call to the next, so a test that reuses the object clears them itself.
 */
#pragma once
// A platform that records what the logic shows and answers questions from a script.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/PlatformServices.h"

namespace torvane::testing_support {

struct ShownMessage {
  std::string text;
  MessageIcon icon;
  std::string title;
};

class FakePlatform : public PlatformServices {
 public:
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) override {
    messages.push_back({std::string(text), icon, std::string(title)});
  }
  bool AskYesNo(std::string_view text, std::string_view title) override {
    questions.emplace_back(text);
    questionTitles.emplace_back(title);
    // With no scripted answer left the reply is yes: a single queued false gives no once and yes
    // from then on.
    if (yesNoAnswers.empty()) return true;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }
  std::string InputBox(std::string_view prompt, std::string_view title,
                       std::string_view proposed) override {
    // The three texts become one entry, so a test compares them at once, as in "Name|Title|5".
    inputPrompts.push_back(std::string(prompt) + "|" + std::string(title) + "|" +
                           std::string(proposed));
    if (inputAnswers.empty()) return "";
    std::string answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
  }
  void SetBusyCursor(bool busy) override {
    busyCursor = busy;
    cursorChanges.push_back(busy);
  }
  void ClearClipboard() override {
    clipboard.clear();
    ++clipboardClears;
  }
  void SetClipboardText(std::string_view text) override { clipboard = text; }
  std::string ClipboardText() override { return clipboard; }
  void ShowModal(ModalWindow& window) override {
    ++modalShows;
    // Returns at once unless the test has set onShowModal, which can play the user and work on the
    // window before the caller goes on.
    if (onShowModal) onShowModal(window);
  }
  void StartProgram(std::string_view commandLine) override { started.emplace_back(commandLine); }
  std::chrono::system_clock::time_point Now() override { return now; }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages)
      texts.push_back(m.text);
    return texts;
  }

  std::vector<ShownMessage> messages;
  std::vector<std::string> questions;
  std::vector<std::string> questionTitles;
  std::deque<bool> yesNoAnswers;
  std::vector<std::string> inputPrompts;
  std::deque<std::string> inputAnswers;
  bool busyCursor = false;
  std::vector<bool> cursorChanges;
  std::string clipboard;
  int clipboardClears = 0;
  int modalShows = 0;
  std::function<void(ModalWindow&)> onShowModal;
  std::vector<std::string> started;
  // Starts at the clock's epoch and stands still until a test assigns another time.
  std::chrono::system_clock::time_point now{};
};

}  // namespace torvane::testing_support
