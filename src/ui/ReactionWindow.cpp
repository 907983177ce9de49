/*
 * Shows a reaction worksheet as a window: the typed reaction goes to sheet_, and the table, labels
 * and buttons are redrawn from what the sheet returns. A new reaction runs through Balance and
 * FillTable, which rebuilds the cells; an edited amount runs through AmountEdited and ShowResults,
 * which rewrites the text of the existing cells. Both block the table's signals while they write,
 * since itemChanged does not tell the program's changes from the student's. A table row and the
 * species of the same index in the sheet belong together throughout. ReactionWindows keeps one
 * such window and reuses it.
 */
#include "ui/ReactionWindow.h"

#include <algorithm>

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chemistry/ReactionText.h"
#include "ui/QtText.h"

namespace torvane {
namespace {

constexpr const char* kExampleReaction = "C3H8 + O2 = CO2 + H2O";
constexpr int kVisibleRows = 8;  // rows the table shows at the least, when there are as many
// The cells the student types into stand out from those the window fills.
const QColor kAmountCellColour(255, 250, 215);

// No lines give an empty string, which FillTable takes as a sign to hide the notes.
QString Joined(const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines)
    texts << ToQt(line);
  return texts.join(QLatin1Char('\n'));
}

void Colour(QLabel* label, const QColor& colour) {
  // Changes a copy of the label's palette and sets it back, so its other colours stay as they are.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  // Without this a QLabel guesses whether its text is rich text, and typed characters such as <
  // could be read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// Qt::Window makes this a window of its own even with a parent, which still owns it. The child
// widgets are created with this window as parent and go with it; keep may be empty, in which case
// To Memories keeps nothing.
ReactionWindow::ReactionWindow(FormulaParser& parser, KeepMemories keep, QWidget* parent)
    : QWidget(parent, Qt::Window),
      sheet_(parser),
      keep_(std::move(keep)),
      field_(new QLineEdit(this)),
      balanced_(NewLabel(this, "BalancedReaction")),
      notes_(NewLabel(this, "ReactionNotes")),
      table_(new QTableWidget(this)),
      limiting_(NewLabel(this, "LimitingReactant")),
      kept_(NewLabel(this, "KeptMemories")),
      toMemories_(new QPushButton(QStringLiteral("To &Memories"), this)),
      copy_(new QPushButton(QStringLiteral("&Copy"), this)) {
  setObjectName(QStringLiteral("Reaction"));
  setWindowTitle(QStringLiteral("Reaction"));

  auto* fieldLabel = new QLabel(QStringLiteral("&Reaction:"), this);
  // The mnemonic in the label, Alt+R, moves the focus to its buddy, the field.
  fieldLabel->setBuddy(field_);
  field_->setObjectName(QStringLiteral("ReactionEntry"));
  field_->setAccessibleName(QStringLiteral("Reaction"));
  field_->setPlaceholderText(QStringLiteral("Fe + O2 = Fe2O3"));
  field_->setAccessibleDescription(
      QStringLiteral("Species separated by +, the sides by = or ->. Enter balances it."));
  auto* balance = new QPushButton(QStringLiteral("&Balance"), this);
  balance->setObjectName(QStringLiteral("Balance"));
  connect(field_, &QLineEdit::returnPressed, this, &ReactionWindow::Balance);
  connect(balance, &QPushButton::clicked, this, &ReactionWindow::Balance);

  QFont large = balanced_->font();
  // Scales the font the label already has, so it follows the user's settings: 10 points become 14.
  large.setPointSizeF(large.pointSizeF() * 1.4);
  large.setBold(true);
  balanced_->setFont(large);
  balanced_->setAccessibleName(QStringLiteral("Balanced reaction"));
  QFont bold = limiting_->font();
  bold.setBold(true);
  limiting_->setFont(bold);

  table_->setObjectName(QStringLiteral("ReactionTable"));
  table_->setAccessibleName(QStringLiteral("Stoichiometry"));
  table_->setAccessibleDescription(
      QStringLiteral("Type an amount in the Amount column: 10 g, 250 mg, 0.5 mol, 5 mmol; a "
                     "number alone is grams."));
  table_->verticalHeader()->hide();
  table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // The whole row is marked because the choice is a species: KeepChosen and UpdateButtons look at
  // the current row, whatever its column.
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing on a cell starts the edit at once. These triggers work just on cells flagged editable,
  // which FillTable grants to the amount column alone.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // This signal also fires when the program sets a cell's text, so code that writes to the table
  // has to block its signals first.
  connect(table_, &QTableWidget::itemChanged, this, &ReactionWindow::AmountEdited);
  connect(table_, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
  // The visible hint and the description for screen readers share one text, so they cannot drift
  // apart.
  auto* hint = new QLabel(table_->accessibleDescription(), this);
  hint->setWordWrap(true);

  toMemories_->setObjectName(QStringLiteral("ToMemories"));
  toMemories_->setAccessibleDescription(
      QStringLiteral("Keeps the moles and grams of the chosen species as memories; the grams "
                     "become X."));
  copy_->setObjectName(QStringLiteral("Copy"));
  copy_->setAccessibleDescription(QStringLiteral("Puts the table into the clipboard."));
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  connect(toMemories_, &QPushButton::clicked, this, &ReactionWindow::KeepChosen);
  // The text is fetched from the sheet at the moment of the click, so it includes the latest
  // amounts.
  connect(copy_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(ToQt(sheet_.CopyText())); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* entry = new QHBoxLayout;
  entry->addWidget(fieldLabel);
  entry->addWidget(field_, 1);
  entry->addWidget(balance);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(kept_, 1);
  buttons->addWidget(toMemories_);
  buttons->addWidget(copy_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(entry);
  layout->addWidget(balanced_);
  layout->addWidget(notes_);
  layout->addWidget(table_, 1);
  layout->addWidget(hint);
  layout->addWidget(limiting_);
  layout->addLayout(buttons);
  // Each call places the second widget right after the first, so the pairs must be given in the
  // order of the chain.
  setTabOrder(field_, balance);
  setTabOrder(balance, table_);
  setTabOrder(table_, toMemories_);
  setTabOrder(toMemories_, copy_);
  setTabOrder(copy_, close);
  // Sets the header, the labels and the buttons for a sheet that has no reaction yet; it needs the
  // widgets above to exist.
  FillTable();
  field_->setFocus();
}

void ReactionWindow::SetReaction(std::string_view text) {
  field_->setText(ToQt(text));
  // Setting the text from code does not emit returnPressed, so balancing has to be asked for here.
  Balance();
}

void ReactionWindow::Balance() {
  sheet_.SetReaction(FromQt(field_->text()));
  // The message about kept memories refers to the previous results, so it goes as soon as the
  // reaction changes; AmountEdited clears it for the same reason.
  kept_->clear();
  FillTable();
}

void ReactionWindow::AmountEdited(QTableWidgetItem* item) {
  // Other columns hold results and are no input for the sheet.
  if (item->column() != static_cast<int>(kAmountColumn)) return;
  sheet_.SetAmount(static_cast<std::size_t>(item->row()), FromQt(item->text()));
  kept_->clear();
  // The cells are rewritten and not rebuilt: FillTable would delete the very item whose change is
  // being reported.
  ShowResults();
}

void ReactionWindow::FillTable() {
  const ReactionTable table = sheet_.Table();
  {
    // The blocker ends with this block, before the current cell is set further down, so that
    // change still reaches UpdateButtons.
    const QSignalBlocker quiet(table_);
    // Deletes the old items; the table also takes ownership of the new ones passed to setItem.
    table_->clearContents();
    table_->setColumnCount(static_cast<int>(kReactionColumns));
    QStringList header;
    for (const std::string& title : ReactionTableHeader(true))
      header << ToQt(title);
    table_->setHorizontalHeaderLabels(header);
    table_->setRowCount(static_cast<int>(table.rows.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
      for (int column = 0; column < table_->columnCount(); ++column) {
        // Each position gets an item, still without text, because ShowResults writes through
        // item(row, column) without testing it for null.
        auto* cell = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (column == static_cast<int>(kAmountColumn)) {
          flags |= Qt::ItemIsEditable;
          cell->setBackground(kAmountCellColour);
        }
        cell->setFlags(flags);
        cell->setTextAlignment(column == 0 || column == 1 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                          : (Qt::AlignRight | Qt::AlignVCenter));
        table_->setItem(row, column, cell);
      }
    }
  }
  const ReactionBalance& balance = sheet_.Balance();
  balanced_->setText(ToQt(balance.Text()));
  balanced_->setVisible(balance.Balanced());
  // One label serves two purposes: the notes of a balanced reaction, or in red the reason why it
  // could not be balanced.
  notes_->setText(balance.Balanced() ? Joined(balance.notes) : ToQt(balance.problem));
  notes_->setVisible(!notes_->text().isEmpty());
  // The normal colour comes from the window's palette, as the label's own may still be red from an
  // earlier problem.
  Colour(notes_, balance.Balanced() ? palette().color(QPalette::WindowText) : Qt::red);
  // Fills in the texts before the columns are fitted to their contents below.
  ShowResults();
  if (table_->rowCount() > 0) {
    // Puts the student on the first amount, ready to type.
    table_->setCurrentCell(0, static_cast<int>(kAmountColumn));
  }
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
  // As tall as its rows at first; when the window is made smaller, some of them still.
  int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  const int rowHeight = table_->verticalHeader()->defaultSectionSize();
  // Room for at least three and at most kVisibleRows rows: one species gives 3, five give 5 and
  // twelve give 8, with the rest reached by scrolling.
  height += rowHeight * std::max(3, std::min(table_->rowCount(), kVisibleRows));
  table_->setMinimumHeight(height);
  table_->setMinimumWidth(table_->horizontalHeader()->length() + 2 * table_->frameWidth() + 4);
  UpdateButtons();
}

void ReactionWindow::ShowResults() {
  // Fetched anew, since one changed amount can alter the results in other rows.
  const ReactionTable table = sheet_.Table();
  // Without the blocker, writing the amount column would call AmountEdited, which calls this
  // method again.
  const QSignalBlocker quiet(table_);
  // Stops at the shorter of the two row counts, so neither the widget nor the sheet's table is
  // read past its end.
  for (int row = 0; row < table_->rowCount() && row < static_cast<int>(table.rows.size()); ++row) {
    const auto& cells = table.rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < table_->columnCount(); ++column) {
      table_->item(row, column)->setText(ToQt(cells[static_cast<std::size_t>(column)]));
    }
  }
  // A problem with an amount takes the place of the limiting reactant; once it is gone, the text
  // and the normal colour come back.
  if (!sheet_.AmountProblem().empty()) {
    limiting_->setText(ToQt(sheet_.AmountProblem()));
    Colour(limiting_, Qt::red);
  } else {
    limiting_->setText(ToQt(table.limiting));
    Colour(limiting_, palette().color(QPalette::WindowText));
  }
  UpdateButtons();
}

void ReactionWindow::UpdateButtons() {
  const int row = table_->currentRow();
  // currentRow() is -1 without a current cell. That test must come first, because -1 converted to
  // size_t would be a huge index.
  toMemories_->setEnabled(row >= 0 && !sheet_.MemoriesOf(static_cast<std::size_t>(row)).empty());
  copy_->setEnabled(sheet_.Balance().Balanced());
}

void ReactionWindow::KeepChosen() {
  const int row = table_->currentRow();
  if (row < 0) return;
  const std::vector<ReactionMemory> results = sheet_.MemoriesOf(static_cast<std::size_t>(row));
  // Nothing is announced when the species has no results or there is no handler to take them.
  if (results.empty() || !keep_) return;
  keep_(results);
  // The message follows the call to keep_, so it does not appear if that call throws.
  kept_->setText(QStringLiteral("The moles and grams of %1 are now memories.")
                     .arg(ToQt(sheet_.Balance().species[static_cast<std::size_t>(row)].formula)));
}

ReactionWindows::~ReactionWindows() {
  // The QPointer turns null by itself when the parent deletes the window, and deleting null does
  // nothing. Without a parent, this is what frees the window.
  delete window_.data();  // null when its parent has already taken it along
}

ReactionWindow* ReactionWindows::Open(std::string_view text) {
  // Noted before the window is made, since afterwards window_ no longer tells whether it was
  // there.
  const bool fresh = window_ == nullptr;
  if (fresh) window_ = new ReactionWindow(parser_, keep_, parent_);
  // Text with an arrow replaces the reaction. Text without one, such as "H2O", brings an existing
  // window back with its reaction and amounts unchanged, and a new one with the example.
  if (HasOneArrow(text)) {
    window_->SetReaction(text);
  } else if (fresh) {
    window_->SetReaction(kExampleReaction);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Needed on each opening, as the constructor's call serves the first one alone.
  window_->ReactionField().setFocus();
  return window_;
}

}  // namespace torvane
