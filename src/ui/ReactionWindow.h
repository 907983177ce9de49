#pragma once
// The Reaction window: a reaction typed and balanced, its stoichiometry table with an Amount
// column the student fills in, the limiting reactant, Copy (tab-separated text) and To Memories,
// which keeps the moles and grams of the chosen species. What it shows comes from a
// ReactionWorksheet; this class only draws it and passes the student's input on.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/ReactionWorksheet.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace torvane {

class FormulaParser;

// Keeps results as memories (the lead's memory model decides how).
using KeepMemories = std::function<void(const std::vector<ReactionMemory>& results)>;

class ReactionWindow : public QWidget {
 public:
  ReactionWindow(FormulaParser& parser, KeepMemories keep, QWidget* parent = nullptr);

  // Puts text into the reaction field and balances it.
  void SetReaction(std::string_view text);

  QLineEdit& ReactionField() { return *field_; }
  QTableWidget& Table() { return *table_; }
  QLabel& BalancedLabel() { return *balanced_; }
  QLabel& NotesLabel() { return *notes_; }
  QLabel& LimitingLabel() { return *limiting_; }

 private:
  void Balance();
  void AmountEdited(QTableWidgetItem* item);
  void FillTable();
  void ShowResults();
  void UpdateButtons();
  void KeepChosen();

  ReactionWorksheet sheet_;
  KeepMemories keep_;
  QLineEdit* field_;
  QLabel* balanced_;
  QLabel* notes_;
  QTableWidget* table_;
  QLabel* limiting_;
  QLabel* kept_;
  QPushButton* toMemories_;
  QPushButton* copy_;
};

// The one Reaction window of the main window, made when first asked for.
class ReactionWindows {
 public:
  ReactionWindows(FormulaParser& parser, KeepMemories keep, QWidget* parent)
      : parser_(parser), keep_(std::move(keep)), parent_(parent) {}
  ~ReactionWindows();
  ReactionWindows(const ReactionWindows&) = delete;
  ReactionWindows& operator=(const ReactionWindows&) = delete;

  // Shows the window, with text as its reaction when text holds a reaction's arrow; a window
  // opened for the first time without one shows an example.
  ReactionWindow* Open(std::string_view text);

 private:
  FormulaParser& parser_;
  KeepMemories keep_;
  QWidget* parent_;
  QPointer<ReactionWindow> window_;
};

}  // namespace torvane
