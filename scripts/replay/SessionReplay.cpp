// torvane_session_replay: a person's use of the main window, replayed on the window in memory, so
// that two builds can be compared line by line (scripts/compare_builds.py --mode window).
//
// Usage: torvane_session_replay [PROGRAM_DIR]   (default: where the program finds its files)
//
// Reads one command a line from standard input:
//   TEXT                 types TEXT over the entry line and presses Enter ("!!TEXT" types "!TEXT")
//   !enter               presses Enter in the entry line as it stands
//   !calculate           clicks Calculate
//   !select S L          sets the entry line's SelStart, then its SelLength
//   !click K             clicks line K of the memories list (0 = the top line)
//   !dblclick K          clicks line K, then double-clicks it
//   !reset               chooses File, Reset
//   !quick, !codes, !radicals          opens the Options menu and chooses that option
//   !const I K, !example I K, !contributed I K
//                        chooses item I of that menu, then clicks line K of the list beside
// A line that names no line of a list, or no command, is reported and does nothing else.
//
// After the start ("> load") and after each command ("> " and the command) it prints what a
// person would see change: "+ LINE" for each line newly inserted into the memories list (top
// first), "NAME: VALUE" for each control whose state changed since the last block, and one line
// for each message box, question, input box, modal window and started program. Texts are
// printed byte for byte except that "\" and control characters are escaped (\\ \t \n \r \xNN).

#include <deque>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "forms/InMemoryMainWindow.h"
#include "forms/KeyCodes.h"
#include "support/FakePlatform.h"

namespace {

using torvane::InMemoryListBox;
using torvane::InMemoryMenuItemArray;
using torvane::testing_support::FakePlatform;

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  return "\"" + Escaped(text) + "\"";
}

std::string IconName(torvane::MessageIcon icon) {
  switch (icon) {
    case torvane::MessageIcon::None:
      return "None";
    case torvane::MessageIcon::Exclamation:
      return "Exclamation";
    case torvane::MessageIcon::Question:
      return "Question";
    case torvane::MessageIcon::Information:
      return "Information";
    case torvane::MessageIcon::Critical:
      return "Critical";
  }
  return "?";
}

using Fields = std::vector<std::pair<std::string, std::string>>;

class Replay {
 public:
  explicit Replay(const std::string& programDirectory)
      : session_(torvane::ProgramFiles::In(programDirectory), window_, platform_) {
    platform_.onShowModal = [this](torvane::ModalWindow& shown) {
      modals_.emplace_back(shown.WindowName());
    };
  }

  // As the window starts: loaded, then the entry line takes the focus.
  void Load() {
    session_.Start("");
    window_.entryLine().SetFocus();
    Report("load");
  }

  void Run(const std::string& command) {
    try {
      Execute(command);
    } catch (const std::exception& e) {
      notes_.push_back(std::string("exception: ") + e.what());
    }
    Report(command);
  }

 private:
  void Execute(const std::string& command) {
    torvane::MainWindowController& controller = session_.controller;
    if (command.rfind('!', 0) != 0 || command.rfind("!!", 0) == 0) {
      const std::string typed = command.rfind("!!", 0) == 0 ? command.substr(1) : command;
      window_.entryLine().SetText(typed);
      window_.entryLine().SetSelStart(static_cast<int>(typed.size()));
      PressEnter();
      return;
    }
    std::istringstream words(command.substr(1));
    std::string name;
    words >> name;
    int a = 0, b = 0;
    if (name == "enter") {
      PressEnter();
    } else if (name == "calculate") {
      controller.OnCalculate();
    } else if (name == "select" && words >> a >> b) {
      window_.entryLine().SetSelStart(a);
      window_.entryLine().SetSelLength(b);
    } else if ((name == "click" || name == "dblclick") && words >> a) {
      if (!ChooseLine(window_.memoryList(), a)) return;
      controller.OnMemoryClicked();
      if (name == "dblclick") controller.OnMemoryDoubleClicked();
    } else if (name == "reset") {
      controller.OnReset();
    } else if (name == "quick" || name == "codes" || name == "radicals") {
      controller.OnOptionsMenuOpened();  // opening the menu shows the options' check marks
      if (name == "quick") controller.OnQuickSimplexToggled();
      if (name == "codes") controller.OnAbbreviationsToggled();
      if (name == "radicals") controller.OnExpandRadicalsToggled();
    } else if ((name == "const" || name == "example" || name == "contributed") && words >> a >> b) {
      if (name == "const") controller.OnConstantsMenu(a);
      if (name == "example") controller.OnExamplesMenu(a);
      if (name == "contributed") controller.OnContributedMenu(a);
      if (ChooseLine(window_.sideList(), b)) controller.OnListEntryChosen();
    } else {
      notes_.push_back("no such command");
    }
  }

  void PressEnter() {
    int key = torvane::kEnterKey;
    session_.controller.OnEntryLineKey(key);
  }

  // A person can click only a line that is there.
  bool ChooseLine(torvane::ListBox& list, int line) {
    if (line < 0 || line >= list.ListCount()) {
      notes_.push_back("no line " + std::to_string(line));
      return false;
    }
    list.SetListIndex(line);
    return true;
  }

  void Report(const std::string& command) {
    std::cout << "> " << Escaped(command) << '\n';
    ReportNewMemoryLines();
    ReportChangedFields();
    ReportEvents();
  }

  // The new lines are those above the longest run of earlier lines that still starts the list's
  // rest; usually the whole earlier list is kept below them.
  void ReportNewMemoryLines() {
    const std::deque<std::string>& lines = window_.memoryList().Items();
    std::size_t fresh = lines.size() >= shownLines_.size() ? lines.size() - shownLines_.size() : 0;
    while (!KeepsShownLinesBelow(lines, fresh))
      ++fresh;
    for (std::size_t i = 0; i < fresh; ++i)
      std::cout << "+ " << Escaped(lines[i]) << '\n';
    if (fresh + shownLines_.size() == lines.size()) {
      shownLines_.insert(shownLines_.begin(), lines.begin(), lines.begin() + fresh);
    } else {
      shownLines_ = lines;
    }
  }

  bool KeepsShownLinesBelow(const std::deque<std::string>& lines, std::size_t fresh) const {
    for (std::size_t i = fresh; i < lines.size(); ++i) {
      if (lines[i] != shownLines_[i - fresh]) return false;
    }
    return true;
  }

  void ReportChangedFields() {
    std::map<std::string, std::string> current;
    for (auto& [name, value] : CurrentFields()) {
      const auto before = shownFields_.find(name);
      if (before == shownFields_.end() || before->second != value) {
        std::cout << name << ": " << value << '\n';
      }
      current.emplace(std::move(name), std::move(value));
    }
    for (const auto& [name, value] : shownFields_) {
      if (current.count(name) == 0) std::cout << name << ": (gone)\n";
    }
    shownFields_ = std::move(current);
  }

  // In the window's order, top to bottom; the options as their menu shows them when opened.
  Fields CurrentFields() {
    Fields fields;
    fields.emplace_back("caption", Quoted(window_.Caption()));
    torvane::TextBox& entry = window_.entryLine();
    fields.emplace_back("entryline", Quoted(entry.Text()));
    fields.emplace_back("entryline.selection",
                        std::to_string(entry.SelStart()) + " " + std::to_string(entry.SelLength()));
    const std::pair<const char*, torvane::Label*> labels[] = {
        {"Label1", &window_.promptLabel()},    {"Label2", &window_.memoriesHint()},
        {"LblX", &window_.resultCaption()},    {"txtX", &window_.resultLabel()},
        {"lblE", &window_.errorCaption()},     {"txtE", &window_.errorLabel()},
        {"lblClip", &window_.clipboardLabel()}};
    for (const auto& [name, label] : labels) {
      fields.emplace_back(name, Quoted(label->Caption()) + Hidden(*label));
    }
    torvane::Button& calculate = window_.calculateButton();
    fields.emplace_back("Calculate", Quoted(calculate.Caption()) + Hidden(calculate) +
                                         (calculate.Enabled() ? "" : " disabled"));
    AddListFields(fields, "memories", window_.memoryList(), false);
    AddListFields(fields, "lstKey", window_.sideList(), true);
    AddMenuFields(fields, "mnuConst", window_.constantsMenu());
    AddMenuFields(fields, "mnuExp", window_.examplesMenu());
    AddMenuFields(fields, "mnuMore", window_.contributedMenu());
    const torvane::Options& options = session_.options;
    fields.emplace_back("optQuick", options.QuickSimplex ? "checked" : "unchecked");
    fields.emplace_back("optCodes", options.UseAbbreviations ? "checked" : "unchecked");
    fields.emplace_back("optRadicals", options.ExpandRadicals ? "checked" : "unchecked");
    fields.emplace_back("focus", FocusedControlName());
    fields.emplace_back("clipboard", Quoted(platform_.clipboard));
    return fields;
  }

  std::string FocusedControlName() {
    const torvane::Control* focused = window_.FocusedControl();
    if (focused == nullptr) return "none";
    for (const char* name : {"entryline", "Calculate", "memories", "lstKey"}) {
      if (window_.ControlNamed(name) == focused) return name;
    }
    return "another control";
  }

  static std::string Hidden(const torvane::Control& control) {
    return control.Visible() ? "" : " hidden";
  }

  // The memories' lines are reported as they are inserted; the side list's, whole.
  static void AddListFields(Fields& fields, const std::string& name, const InMemoryListBox& list,
                            bool withLines) {
    fields.emplace_back(name, "count " + std::to_string(list.ListCount()) + " top " +
                                  std::to_string(list.TopIndex()) + " index " +
                                  std::to_string(list.ListIndex()) + Hidden(list));
    if (!withLines) return;
    for (int i = 0; i < list.ListCount(); ++i) {
      fields.emplace_back(name + "[" + std::to_string(i) + "]", Quoted(list.Item(i)));
    }
  }

  static void AddMenuFields(Fields& fields, const std::string& name, InMemoryMenuItemArray& menu) {
    for (const int index : menu.Indexes()) {
      torvane::MenuItem& item = menu.Item(index);
      fields.emplace_back(name + "(" + std::to_string(index) + ")",
                          Quoted(item.Caption()) + (item.Visible() ? "" : " hidden") +
                              (item.Enabled() ? "" : " disabled") +
                              (item.Checked() ? " checked" : ""));
    }
  }

  void ReportEvents() {
    for (; messagesShown_ < platform_.messages.size(); ++messagesShown_) {
      const auto& m = platform_.messages[messagesShown_];
      std::cout << "message " << IconName(m.icon) << " " << Quoted(m.title) << ": "
                << Quoted(m.text) << '\n';
    }
    for (; questionsShown_ < platform_.questions.size(); ++questionsShown_) {
      std::cout << "question " << Quoted(platform_.questionTitles[questionsShown_]) << ": "
                << Quoted(platform_.questions[questionsShown_]) << '\n';
    }
    for (; inputsShown_ < platform_.inputPrompts.size(); ++inputsShown_) {
      std::cout << "input box: " << Quoted(platform_.inputPrompts[inputsShown_]) << '\n';
    }
    for (const std::string& name : modals_)
      std::cout << "modal window: " << Quoted(name) << '\n';
    modals_.clear();
    for (; startsShown_ < platform_.started.size(); ++startsShown_) {
      std::cout << "started: " << Quoted(platform_.started[startsShown_]) << '\n';
    }
    for (const std::string& note : notes_)
      std::cout << "(" << note << ")\n";
    notes_.clear();
  }

  torvane::InMemoryMainWindow window_;
  FakePlatform platform_;
  torvane::Session session_;
  std::deque<std::string> shownLines_;
  std::map<std::string, std::string> shownFields_;
  std::size_t messagesShown_ = 0, questionsShown_ = 0, inputsShown_ = 0, startsShown_ = 0;
  std::vector<std::string> modals_;
  std::vector<std::string> notes_;
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string directory = argc > 1 ? argv[1] : torvane::ProgramFiles::Find().programDirectory;
  Replay replay(directory);
  replay.Load();
  for (std::string command; std::getline(std::cin, command);) {
    replay.Run(command);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
