#pragma once
// The desktop's clipboard through its command-line tool (wl-copy/wl-paste under Wayland, xclip or
// xsel under X11), so that text put there outlives this process. Without a display or a tool
// every operation does nothing.

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

class DesktopClipboard {
 public:
  // Looks for a display and a tool once.
  DesktopClipboard();
  bool CanRead() const { return readCommand_.has_value(); }
  // Replaces the clipboard's text; false when it could not.
  [[nodiscard]] bool Write(std::string_view text) const;
  // The clipboard's text, "" when there is none or no tool.
  std::string Read() const;

 private:
  std::optional<std::string> writeCommand_;
  std::optional<std::string> readCommand_;
};

// Starts a program from a command line without waiting and without a shell; the line is split
// into words at blanks, with single or double quotes grouping. Failures are ignored.
void StartDetached(std::string_view commandLine);

}  // namespace torvane
