#pragma once
// The Help window: the user guide TORVANE.TXT of the program folder, with a search field that
// finds as one types (Enter: the next place, Shift+Enter: the one before), and the keyboard's
// shortcuts on a page of their own. It stays open beside the main window.

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace torvane {

class HelpWindow : public QDialog {
 public:
  // guidePath names the user guide; a guide that cannot be read is said to be missing.
  explicit HelpWindow(const QString& guidePath, QWidget* parent = nullptr);

  enum class Page { Guide, Keys };
  void ShowPage(Page page);

  QLineEdit& SearchField() const { return *search_; }
  QPlainTextEdit& Guide() const { return *guide_; }
  QTableWidget& Keys() const { return *keys_; }
  // "3 of 12", "not found" or "" for an empty search.
  QString SearchState() const;

 private:
  // Finds the search text from the caret on (backwards: before the selection), wrapping
  // round; marks every place it occurs.
  void Find(bool backwards);
  void MarkAll();

  QTabWidget* pages_;
  QLineEdit* search_;
  QLabel* state_;
  QPlainTextEdit* guide_;
  QTableWidget* keys_;
};

// The shortcuts the Keys page lists: what to press, and what it does.
struct KeyShortcut {
  const char* keys;
  const char* action;
};
const std::vector<KeyShortcut>& KeyboardShortcuts();

}  // namespace torvane
