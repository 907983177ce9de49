#include "forms/ConsolePlatform.h"

#include <string>

namespace torvane {

void ConsolePlatform::ShowMessage(std::string_view text, MessageIcon, std::string_view) {
  // One write for the message and its line end: stderr is unbuffered.
  std::string line = messagePrefix_;
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), messages_);
  std::fflush(messages_);
}

bool ConsolePlatform::AskYesNo(std::string_view text, std::string_view title) {
  // The question is printed and counted like a message, so it also raises messagesShown_.
  ShowMessage(text, MessageIcon::Question, title);
  return false;
}

std::string ConsolePlatform::InputBox(std::string_view, std::string_view, std::string_view) {
  return "";
}

void ConsolePlatform::ClearClipboard() {
  clipboard_.clear();
  clipboardChanged_ = true;
}

void ConsolePlatform::SetClipboardText(std::string_view text) {
  clipboard_ = text;
  clipboardChanged_ = true;
}

std::string ConsolePlatform::ClipboardText() {
  // A pending change hides the desktop's text, even when that change was a clear; after a flush,
  // reads go to the desktop again.
  return clipboardChanged_ ? clipboard_ : desktop_.Read();
}

void ConsolePlatform::FlushClipboard() {
  if (!clipboardChanged_) return;
  // Without a display or a clipboard tool the text stays in the program's output alone.
  (void)desktop_.Write(clipboard_);
  clipboardChanged_ = false;
}

}  // namespace torvane
