/*
 * Builds the help dialog and runs its text search. Typing and Enter both lead to Find, which
 * starts from the guide's current selection; that selection is the only record of the place found,
 * and SearchState walks the document again to work out its number. MarkAll colours the occurrences
 * separately, without touching the selection. The shortcut table is filled once, in the
 * constructor, from KeyboardShortcuts.
 */
#include "ui/HelpWindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace torvane {
namespace {

// A failure to open comes back as a sentence, which the window then shows in place of the guide.
QString GuideText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("The user guide %1 cannot be read.").arg(path);
  }
  return QString::fromUtf8(file.readAll()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Enter and Shift+Enter in the search field find the next and the place before.
class SearchKeys : public QObject {
 public:
  SearchKeys(QObject* parent, std::function<void(bool backwards)> find)
      : QObject(parent), find_(std::move(find)) {}
  // Returning true keeps Enter from going on to the dialog, which would take it as a press of its
  // default button. Key_Enter is the one on the keypad.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    find_((key->modifiers() & Qt::ShiftModifier) != 0);
    return true;
  }

 private:
  std::function<void(bool)> find_;
};

}  // namespace

// Built at the first call and kept until the program ends, so the reference stays valid. The texts
// are read as UTF-8 when the table is filled.
const std::vector<KeyShortcut>& KeyboardShortcuts() {
  static const std::vector<KeyShortcut> shortcuts = {
      {"Enter", "calculates the entry line"},
      {"Up, Down", "in the entry line: the entry lines entered before in this session"},
      {"Tab, Shift+Tab", "the next and the previous control"},
      {"Space on a memory line", "puts a reference to the memory (M1 ...) into the entry line"},
      {"Enter on a memory line", "puts the memory's formula back into the entry line"},
      {"Menu key, Shift+F10",
       "the context menu of the entry line or of a memory line "
       "(Composition...)"},
      {"Type in the filter field", "narrows the list of constants or examples"},
      {"Down in the filter field", "goes to the list"},
      {"Enter in the filter field", "chooses the first entry shown"},
      {"Space, Enter on an entry", "uses the constant, or runs the example"},
      {"Alt+F, Alt+O, Alt+E, Alt+C, Alt+N",
       "the File, Options, Examples, Constants and "
       "Contributed menus"},
      {"Alt+A", "About"},
      {"F1", "this help"},
      {"Simplex window: Enter",
       "from the starting guess to the step, then Go; Continue runs "
       "20 more steps, and once the search has settled Save keeps x"},
      {"Simplex window: Escape", "closes it without a result"},
      {"Modify Database: Enter",
       "in Abbrev goes on to Value; in Value or Description stores "
       "the entry"},
      {"Modify Database: Enter in the subcategory box",
       "chooses the subcategory typed, or "
       "creates it"},
      {"Modify Database: arrows in the list", "show the entry in the fields"},
      {"Modify Database: Escape", "closes it; the database keeps its state from before"},
      {"Composition: Enter, Escape", "copies the table; closes the window"},
      {"Help: Enter, Shift+Enter", "the next and the previous place found"},
  };
  return shortcuts;
}

HelpWindow::HelpWindow(const QString& guidePath, QWidget* parent)
    : QDialog(parent),
      pages_(new QTabWidget(this)),
      search_(new QLineEdit(this)),
      state_(new QLabel(this)),
      guide_(new QPlainTextEdit(this)),
      keys_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Torvane Help"));
  setModal(false);

  search_->setObjectName(QStringLiteral("HelpSearch"));
  search_->setPlaceholderText(QStringLiteral("Search the guide"));
  search_->setClearButtonEnabled(true);
  search_->setAccessibleName(QStringLiteral("Search the user guide"));
  search_->setAccessibleDescription(
      QStringLiteral("Finds as you type; Enter finds the next place, Shift+Enter the one before."));
  // The search field is the filter's parent and deletes it.
  search_->installEventFilter(new SearchKeys(search_, [this](bool back) { Find(back); }));
  connect(search_, &QLineEdit::textEdited, this, [this] {
    QTextCursor cursor = guide_->textCursor();
    // With "mo" found at 40 to 42, a search for "mol" would start at 42 and miss the word at 40.
    // Collapsing the selection to its start lets the same place match again.
    cursor.setPosition(cursor.selectionStart());  // as one types, the place may grow in place
    guide_->setTextCursor(cursor);
    Find(false);
  });
  auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
  searchLabel->setBuddy(search_);
  state_->setObjectName(QStringLiteral("HelpSearchState"));
  // Reserves room for the count, so that the search field beside it keeps its width as the numbers
  // change.
  state_->setMinimumWidth(state_->fontMetrics().horizontalAdvance(QStringLiteral("999 of 999")));

  guide_->setObjectName(QStringLiteral("HelpGuide"));
  guide_->setReadOnly(true);
  guide_->setLineWrapMode(QPlainTextEdit::NoWrap);
  guide_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  guide_->setPlainText(GuideText(guidePath));
  guide_->setAccessibleName(QStringLiteral("User guide"));
  // Must follow setReadOnly, which sets these flags itself. Selection by keyboard lets the guide
  // be read and copied without a mouse.
  guide_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

  auto* guidePage = new QWidget(this);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(state_);
  auto* guideLayout = new QVBoxLayout(guidePage);
  guideLayout->addLayout(searchRow);
  guideLayout->addWidget(guide_, 1);

  keys_->setObjectName(QStringLiteral("HelpKeys"));
  keys_->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
  keys_->setColumnCount(2);
  keys_->setHorizontalHeaderLabels({QStringLiteral("Keys"), QStringLiteral("What they do")});
  // The rows must exist before the loop, because setItem ignores a row outside the table. The
  // table owns the items it is given.
  keys_->setRowCount(static_cast<int>(KeyboardShortcuts().size()));
  keys_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  keys_->setSelectionBehavior(QAbstractItemView::SelectRows);
  keys_->verticalHeader()->hide();
  keys_->setWordWrap(true);
  for (int row = 0; row < keys_->rowCount(); ++row) {
    const KeyShortcut& shortcut = KeyboardShortcuts()[static_cast<std::size_t>(row)];
    keys_->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(shortcut.keys)));
    keys_->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(shortcut.action)));
  }
  keys_->resizeColumnToContents(0);
  keys_->horizontalHeader()->setStretchLastSection(true);
  keys_->resizeRowsToContents();

  pages_->addTab(guidePage, QStringLiteral("&User Guide"));
  pages_->addTab(keys_, QStringLiteral("&Keyboard"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  // Buttons in a dialog are auto-default unless told otherwise, and Enter elsewhere in the window
  // could then press Close.
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  // Wide enough for the guide's lines of up to 78 characters.
  const QFontMetrics metrics(guide_->font());
  // The guide's font has a fixed pitch, so 80 times the width of M holds 78 characters with two to
  // spare.
  QSize size(metrics.horizontalAdvance(QString(80, QLatin1Char('M'))) + 80, metrics.height() * 34);
  if (const QScreen* screen =
          parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
    // Width and height are limited separately: an available area of 1366 by 768 allows at most
    // 1229 by 691. Without a screen the size stays as computed.
    size = size.boundedTo(screen->availableGeometry().size() * 0.9);  // never beyond the screen
  }
  resize(size);
  search_->setFocus();
}

void HelpWindow::ShowPage(Page page) {
  // The indices follow the order of the addTab calls in the constructor.
  pages_->setCurrentIndex(page == Page::Guide ? 0 : 1);
  if (page == Page::Guide)
    search_->setFocus();
  else
    keys_->setFocus();
}

void HelpWindow::Find(bool backwards) {
  const QString text = search_->text();
  // Runs before the check for an empty text, so that clearing the field also removes the old
  // marks.
  MarkAll();
  if (text.isEmpty()) {
    state_->clear();
    return;
  }
  QTextDocument::FindFlags flags;
  if (backwards) flags |= QTextDocument::FindBackward;
  QTextCursor from = guide_->textCursor();
  // A forward search starts at the end of the selection and a backward one at its start, so
  // repeated calls move on instead of finding the same place.
  QTextCursor found = guide_->document()->find(text, from, flags);
  if (found.isNull()) {  // round the end (or the start)
    // A new cursor stands at the start of the document, which suits the forward search. This
    // second search covers the whole text, so a null result means the text occurs nowhere; a sole
    // occurrence is found again.
    QTextCursor wrap(guide_->document());
    if (backwards) wrap.movePosition(QTextCursor::End);
    found = guide_->document()->find(text, wrap, flags);
  }
  if (found.isNull()) {
    state_->setText(QStringLiteral("not found"));
    return;
  }
  // Must come before SearchState, which recognises the current place by the start of this
  // selection. When nothing is found, the caret stays where it was.
  guide_->setTextCursor(found);
  guide_->centerCursor();  // the place with the lines around it
  state_->setText(SearchState());
}

void HelpWindow::MarkAll() {
  QList<QTextEdit::ExtraSelection> marks;
  const QString text = search_->text();
  if (!text.isEmpty()) {
    QTextCharFormat format;
    format.setBackground(QColor(255, 230, 120));
    // Each search goes on after the previous match, so matches do not overlap: "aa" is marked once
    // in "aaa".
    for (QTextCursor at = guide_->document()->find(text); !at.isNull();
         at = guide_->document()->find(text, at)) {
      marks.append({at, format});
    }
  }
  // Replaces all earlier marks; an empty list just removes them.
  guide_->setExtraSelections(marks);
}

QString HelpWindow::SearchState() const {
  const QString text = search_->text();
  if (text.isEmpty()) return QString();
  const int at = guide_->textCursor().selectionStart();
  int count = 0;
  int current = 0;
  for (QTextCursor found = guide_->document()->find(text); !found.isNull();
       found = guide_->document()->find(text, found)) {
    ++count;
    // With matches at 10, 50 and 90 and the selection starting at 50, the result is "2 of 3". If
    // the caret has been moved away from every match, current stays 0 and the result is "0 of 3".
    if (found.selectionStart() == at) current = count;
  }
  if (count == 0) return QStringLiteral("not found");
  return QStringLiteral("%1 of %2").arg(current).arg(count);
}

}  // namespace torvane
