#pragma once
// The composition of a formula in a small dialog of its own beside the main window: a table of
// its elements (count, mass, mass % and atom %) with the total, a bar of the mass fractions, and
// Copy, which puts the table into the clipboard as tab-separated text. Enter copies, Escape
// closes.

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>

#include "chemistry/Composition.h"

class QTableWidget;

namespace torvane {

class FormulaParser;
class Label;
class MassFractionBar;
class PlatformServices;

class CompositionWindow : public QDialog {
 public:
  // copy(table) puts the table's text into the clipboard.
  CompositionWindow(std::string_view formula, const Composition& composition,
                    std::function<void(const QString& table)> copyTable, QWidget* parent = nullptr);

  QTableWidget& Table() { return *table_; }
  MassFractionBar& Bar() { return *bar_; }

 private:
  void FillTable(const Composition& composition);

  QTableWidget* table_;
  MassFractionBar* bar_;
  QString text_;  // what Copy puts into the clipboard
};

// Opens composition windows for the main window's context menus. They live until the user
// closes them (or the main window goes). Copy puts the table into the clipboard and says so in
// clipboardLabel (the main window's), when there is one.
class CompositionWindows {
 public:
  CompositionWindows(FormulaParser& parser, PlatformServices& platform, QWidget* parent,
                     Label* clipboardLabel = nullptr)
      : parser_(parser), platform_(platform), parent_(parent), clipboardLabel_(clipboardLabel) {}

  // The window of formula; nullptr, after saying why, when the text is no formula or cannot be
  // read.
  CompositionWindow* Open(std::string_view formula);

 private:
  FormulaParser& parser_;
  PlatformServices& platform_;
  QWidget* parent_;
  Label* clipboardLabel_;
};

// The formula of a memory's formula text or of an entry line: the argument of a lone MW(...),
// else the text itself without blanks at both ends.
std::string FormulaOfText(std::string_view text);

}  // namespace torvane
