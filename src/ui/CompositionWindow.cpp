/*
 * Shows the composition of a formula in a modeless dialog. CompositionWindows::Open has the
 * formula parsed, reports a failure through the platform's message box, and otherwise builds a
 * window with a callback for copying. The window takes what it needs from the composition while it
 * is constructed: the clipboard text, the table's cells and the bar. Afterwards Copy only hands
 * the stored text to the callback.
 */
#include "ui/CompositionWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chemistry/FormulaParser.h"
#include "engine/CalculationFailure.h"
#include "engine/MessageTexts.h"
#include "forms/Controls.h"
#include "forms/PlatformServices.h"
#include "text/TextBasics.h"
#include "ui/CompositionTable.h"
#include "ui/MassFractionBar.h"
#include "ui/QtText.h"

namespace torvane {

// "MW(H2O)" has 7 characters, so the 3 from position 3 are kept: "H2O". The size test leaves
// "MW()" as it is, and the prefix counts only in upper case. Blanks just inside the parentheses go
// as well.
std::string FormulaOfText(std::string_view text) {
  std::string_view formula = TrimBlanks(text);
  if (formula.size() > 4 && formula.substr(0, 3) == "MW(" && formula.back() == ')') {
    formula = TrimBlanks(formula.substr(3, formula.size() - 4));
  }
  return std::string(formula);
}

CompositionWindow::CompositionWindow(std::string_view formula, const Composition& composition,
                                     std::function<void(const QString& table)> copyTable,
                                     QWidget* parent)
    : QDialog(parent),
      table_(new QTableWidget(this)),
      bar_(new MassFractionBar(this)),
      text_(CompositionText(composition)) {
  setObjectName(QStringLiteral("Composition"));
  // Closing deletes the window, also by way of reject, so it must be created with new and its
  // pointer not used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);  // the main window stays usable
  setWindowTitle(QStringLiteral("Composition of ") + ToQt(formula));
  auto* title = new QLabel(
      QStringLiteral("%1: %2 g/mol").arg(ToQt(formula)).arg(composition.molarMass, 0, 'f', 3),
      this);
  // Keeps QLabel from taking characters of the formula for rich text markup.
  title->setTextFormat(Qt::PlainText);
  FillTable(composition);
  bar_->SetComposition(composition);
  auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
  copy->setObjectName(QStringLiteral("Copy"));
  copy->setAccessibleDescription(QStringLiteral("Puts the table into the clipboard."));
  copy->setDefault(true);  // Enter copies
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  // An empty std::function would throw when called, so without a callback the text goes straight
  // to Qt's clipboard.
  if (!copyTable) {
    copyTable = [](const QString& table) { QGuiApplication::clipboard()->setText(table); };
  }
  // The lambda keeps its own copy of the callback, as the parameter is gone by the time of a
  // click. With this as context, the connection ends with the window.
  connect(copy, &QPushButton::clicked, this, [this, copyTable] { copyTable(text_); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(table_);
  layout->addWidget(bar_);
  layout->addLayout(buttons);
  copy->setFocus();
}

// Expects the total as the last row of CompositionRows; each row before it is taken for the
// element with the same index. The row and column counts are set before the cells, because setItem
// needs existing places.
void CompositionWindow::FillTable(const Composition& composition) {
  const std::vector<CompositionRow> rows = CompositionRows(composition);
  table_->setObjectName(QStringLiteral("CompositionTable"));
  table_->setAccessibleName(QStringLiteral("Composition by element"));
  table_->setColumnCount(static_cast<int>(CompositionHeader().size()));
  table_->setHorizontalHeaderLabels(CompositionHeader());
  table_->setRowCount(static_cast<int>(rows.size()));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < rows[static_cast<std::size_t>(row)].size(); ++column) {
      auto* cell = new QTableWidgetItem(rows[static_cast<std::size_t>(row)][column]);
      cell->setTextAlignment(column == 0 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                         : (Qt::AlignRight | Qt::AlignVCenter));
      // The total stands out in bold and gets no colour. Each element's first cell shows the
      // colour that MassFractionBar gives for the row's index, so the table also serves as the
      // bar's legend; both must keep the same element order.
      if (row + 1 == static_cast<int>(rows.size())) {
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
      } else if (column == 0) {
        cell->setData(Qt::DecorationRole, MassFractionBar::ColourOf(static_cast<std::size_t>(row)));
      }
      // The table takes ownership of the cell.
      table_->setItem(row, column, cell);
    }
  }
  // Must come before the measuring below, which uses the resulting column widths.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
  // As tall as its rows, so that usual formulas need no scrolling.
  int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  for (int row = 0; row < table_->rowCount(); ++row)
    height += table_->rowHeight(row);
  // Beyond 400 pixels the table stops growing and scrolls instead.
  table_->setFixedHeight(std::min(height, 400));
  table_->setMinimumWidth(table_->horizontalHeader()->length() + 2 * table_->frameWidth() + 40);
}

// Only a CalculationFailure is turned into a message; other exceptions pass to the caller. The
// returned window belongs to itself and its parent, so the caller must not delete it.
CompositionWindow* CompositionWindows::Open(std::string_view formula) {
  Composition composition;
  try {
    composition = CompositionOf(parser_, formula);
  } catch (const CalculationFailure& failure) {
    platform_.ShowMessage(
        failure.IsMessage() ? failure.Text() : std::string(text::kCantEvaluate) + failure.Text(),
        MessageIcon::Exclamation, kProgramTitle);
    return nullptr;
  }
  // Text can be evaluated without being a formula, so a parse without an exception is not enough;
  // a composition without elements is turned away too.
  if (!composition.isFormula || composition.elements.empty()) {
    platform_.ShowMessage(std::string(formula) + " is not a chemical formula.",
                          MessageIcon::Exclamation, kProgramTitle);
    return nullptr;
  }
  // An owned string, because the formula's view may no longer be valid when Copy is clicked.
  const std::string copied = "composition of " + std::string(formula);
  // Captures this, so the CompositionWindows object has to outlive the windows it opened, or at
  // least their last Copy.
  auto copy = [this, copied](const QString& table) {
    platform_.ClearClipboard();
    platform_.SetClipboardText(FromQt(table));
    if (clipboardLabel_ != nullptr) {
      clipboardLabel_->SetCaption("Clipboard now: " + copied);
      clipboardLabel_->SetVisible(true);
    }
  };
  auto* window = new CompositionWindow(formula, composition, copy, parent_);
  window->show();
  window->raise();
  window->activateWindow();  // asked for, it takes the keyboard
  return window;
}

}  // namespace torvane
