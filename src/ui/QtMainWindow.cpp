/*
 * Puts the tables of main_window on the screen as Qt widgets and menus, and turns what the user
 * does with them into calls on the controller. The constructor makes the controls first, then the
 * menus, then the accessibility texts and last the connections, and the later steps look up what
 * the earlier ones stored. window_ owns the widgets, while the wrappers and the maps menus_ and
 * actions_ point at them. The controller is read afresh at each action, so it may be set after the
 * window is built. Lines sent with Enter or Calculate also go to history_.
 */
#include "ui/QtMainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QScrollArea>

#include <functional>
#include <optional>

#include "app/MainWindowController.h"
#include "forms/KeyCodes.h"
#include "forms/MainWindowLayout.h"
#include "ui/CaptionFont.h"
#include "ui/CompositionWindow.h"
#include "ui/DesignForm.h"
#include "ui/EntryLineAccessible.h"
#include "ui/FilterableList.h"
#include "ui/FormBuilder.h"
#include "ui/QtText.h"
#include "ui/ScreenFit.h"

namespace torvane {
namespace {

namespace layout = main_window;

// The entry line, the list beside it and the memories take the room of an enlarged window: the
// entry line and the side list share the extra width, the memories take all of it; a third of
// the extra height goes to the top row, the rest to the memories. The controls beside and below
// them move along.
Follow FollowOf(std::string_view name) {
  // Each result holds shares of the extra width and height: move right, move down, grow wider,
  // grow higher. With 300 extra pixels of width and 150 of height, the entry line grows by 150 and
  // 50, the side list moves right by 150, and the memories move down by 50 and grow by 300 and
  // 100. kTop and kBelow must add up to 1, or the labels below, which move down by the full 150,
  // would overlap the memories or leave a gap.
  constexpr double kTop = 1.0 / 3.0, kBelow = 2.0 / 3.0, kHalf = 0.5;
  if (name == "entryline") return {0, 0, kHalf, kTop};
  if (name == "lstKey") return {kHalf, 0, kHalf, kTop};
  if (name == "Calculate") return {kHalf, kTop, 0, 0};
  if (name == "Label2" || name == "lstLink" || name == "lnkWWW") return {0, kTop, 0, 0};
  if (name == "memories") return {0, kTop, 1, kBelow};
  if (name == "lblClip") return {0, 1, 1, 0};
  if (name == "LblX" || name == "txtX" || name == "lblE" || name == "txtE") return {0, 1, 0, 0};
  return {};
}

// BuildControls later fetches these two by their own types, EntryEdit and FilterableList, so they
// have to be made here. nullptr leaves the making of the widget to the form builder.
QWidget* MakeSpecialWidget(const ControlSpec& spec, QWidget* parent) {
  if (spec.name == "entryline") return new EntryEdit(parent);
  if (spec.name == "lstKey") return new FilterableList(parent);
  return nullptr;
}

// The memories list has no tab index of its own in the design; it takes the free place 1, right
// after the entry line, so that the keyboard reaches it.
int ExtraTabIndexOf(std::string_view name) {
  return name == "memories" ? 1 : -1;
}

void Colour(QWidget* widget, const QColor& colour) {
  // Works on a copy of the widget's palette and changes one role, so the other colours stay as
  // they were. WindowText is the role in which a QLabel draws its text.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

// The placeholder of a run-time menu: shown, and not choosable, while the menu has no items.
constexpr const char* kPlaceholderCaption = "(none)";

// The formula after the value of a memory line, "" for a line without one.
std::string FormulaOfMemoryLine(const std::string& line) {
  // Only the first tab divides the line: "18.015", a tab and "MW(H2O)" give "MW(H2O)", and a
  // further tab would stay in the result.
  const std::size_t tab = line.find('\t');
  return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

// The ampersand marks the access key of a menu item: m for the composition, a for the reaction.
constexpr const char* kCompositionItem = "Co&mposition...";
constexpr const char* kReactionItem = "Re&action...";

}  // namespace

QtMainWindow::QtMainWindow(const DesignScale& scale) : window_(std::make_unique<QMainWindow>()) {
  window_->setObjectName(QStringLiteral("dalvex"));
  window_->setWindowTitle(ToQt(layout::kDesignCaption));
  UseEntryLineAccessibility();
  // The order of these four calls matters. DescribeForAccessibility reads label texts through the
  // wrappers that BuildControls makes, and ConnectControls takes its actions and menus from the
  // maps that BuildMenus fills.
  BuildControls(scale);
  BuildMenus();
  DescribeForAccessibility();
  ConnectControls();
  // The design size below the menu bar, inside the screen's available area.
  window_->resize(form_->sizeHint() + QSize(0, window_->menuBar()->sizeHint().height()));
  // Comes after the resize, so that the fitting starts from the window's real size. The place is
  // the design's own, scaled like the controls.
  FitOnScreen(*window_, QPoint(scale.Px(layout::kLeft), scale.Px(layout::kTop)));
  FitOnScreenWhenShown(*window_);
  entryLine_->SetFocus();  // first in the tab order
}

// Members are destroyed in reverse order of declaration, so window_, declared before the wrappers,
// would otherwise outlive them. Its connections hold lambdas that capture this and use those
// members.
QtMainWindow::~QtMainWindow() {
  window_.reset();  // the widgets go before the wrappers that point at them
}

QWidget& QtMainWindow::Form() {
  return *form_;
}

void QtMainWindow::BuildControls(const DesignScale& scale) {
  // Made without a parent: the scroll area takes ownership of it in setWidget, and the window
  // takes the scroll area in setCentralWidget. That is why form_ is a plain pointer which nobody
  // deletes here.
  form_ = new DesignForm(scale.Size(layout::kWidth, layout::kHeight));
  // A screen smaller than the design scrolls the window's content instead of cutting it off.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("dalvexScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the form grow with the window. Otherwise it would keep its own size inside the scroll
  // area, and the shares given by FollowOf would have no extra room to divide.
  scroll->setWidgetResizable(true);
  scroll->setWidget(form_);
  window_->setCentralWidget(scroll);
  form_->setFont(FontFittingCaptions(QApplication::font(), layout::kControls, scale));
  built_ = std::make_unique<BuiltForm>(
      *form_, scale, FormDesign{layout::kControls, FollowOf, MakeSpecialWidget, ExtraTabIndexOf});
  // The names below have to match those in layout::kControls, and the types those of the widgets
  // made for them. FollowOf, ExtraTabIndexOf and ControlNamed use the same names, so a renamed
  // control has to be changed in all these places.
  const BuiltForm& built = *built_;
  promptLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("Label1"));
  auto* entry = built.Get<EntryEdit>("entryline");
  entryLine_ = std::make_unique<QtEntryTextBox>(entry);
  calculateButton_ = std::make_unique<QtButton>(built.Get<QPushButton>("Calculate"));
  sideList_ = std::make_unique<QtListBox>(built.Get<QListWidget>("lstKey"), true);
  memoriesHint_ = std::make_unique<QtLabel>(built.Get<QLabel>("Label2"));
  memoryList_ = std::make_unique<QtListBox>(built.Get<QListWidget>("memories"), false);
  resultCaption_ = std::make_unique<QtLabel>(built.Get<QLabel>("LblX"));
  resultLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("txtX"));
  errorCaption_ = std::make_unique<QtLabel>(built.Get<QLabel>("lblE"));
  errorLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("txtE"));
  clipboardLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("lblClip"));
  linkQueue_ = std::make_unique<QtListBox>(built.Get<QListWidget>("lstLink"), false);
  linkItem_ = std::make_unique<QtLabel>(built.Get<QLabel>("lnkWWW"));
  // However long a value, the formulas of all memory lines stand in one column; the side list
  // shows names, values and descriptions in columns, none wider than about half the list.
  memoryList_->FitColumnsToWidestLines();
  sideList_->FitColumnsToWidestLines(0.45);
  QLineEdit& filter = built.Get<FilterableList>("lstKey")->FilterField();
  sideList_->AttachFilterField(&filter);
  // Tab goes from the memories to the filter field and from there to the side list. The second
  // call builds on the first: it places the list after the filter's new position.
  QWidget::setTabOrder(memoryList_->widget(), &filter);
  QWidget::setTabOrder(&filter, sideList_->widget());
  Colour(errorCaption_->widget(), Qt::red);
  Colour(errorLabel_->widget(), Qt::red);
  Colour(clipboardLabel_->widget(), Qt::blue);
}

// Fills menus_ and actions_ under the design names. The lookups with at() here and in
// ConnectControls throw std::out_of_range when a name is missing from the tables, so an item
// renamed there stops the window from being built.
void QtMainWindow::BuildMenus() {
  QMenuBar* bar = window_->menuBar();
  for (const auto& spec : layout::kMenus) {
    if (spec.name == "mnuAbout") {
      // A menu without items: its title acts when chosen.
      QAction* about = bar->addAction(ToQt(spec.caption));
      about->setObjectName(ToQt(spec.name));
      actions_.emplace(std::string(spec.name), about);
      continue;
    }
    QMenu* menu = bar->addMenu(ToQt(spec.caption));
    menu->setObjectName(ToQt(spec.name));
    menus_.emplace(std::string(spec.name), menu);
  }
  // Generic in the item type, because the two tables need not share one: the option items also
  // carry checkedAtStart, which is read in the loop below.
  auto addItems = [this](QMenu* menu, const auto& items) {
    for (const auto& item : items) {
      QAction* action = menu->addAction(ToQt(item.caption));
      action->setObjectName(ToQt(item.name));
      actions_.emplace(std::string(item.name), action);
    }
  };
  addItems(menus_.at("mnuFile"), layout::kFileItems);
  addItems(menus_.at("mnuOptions"), layout::kOptionItems);
  // The starting marks are set before ConnectControls runs, so they are not reported to the
  // controller as choices of the user.
  for (const auto& item : layout::kOptionItems) {
    QAction* action = actions_.at(std::string(item.name));
    action->setCheckable(true);
    action->setChecked(item.checkedAtStart);
  }
  quickSimplexOption_ = std::make_unique<QtMenuItem>(actions_.at("optQuick"));
  abbreviationsOption_ = std::make_unique<QtMenuItem>(actions_.at("optCodes"));
  expandRadicalsOption_ = std::make_unique<QtMenuItem>(actions_.at("optRadicals"));
  digitsFromInputOption_ = std::make_unique<QtMenuItem>(actions_.at("optInputDigits"));

  // These three menus get only their placeholder here. Their real items are loaded later through
  // the item arrays, and a chosen item's index goes to the controller method named here.
  examplesMenu_ = ItemArray("mnuExamples", "mnuExp", &MainWindowController::OnExamplesMenu);
  constantsMenu_ = ItemArray("mnuConstants", "mnuConst", &MainWindowController::OnConstantsMenu);
  contributedMenu_ =
      ItemArray("mnuContributed", "mnuMore", &MainWindowController::OnContributedMenu);
  BuildHelpMenu();
}

// Help, after the design's menus: the user guide (F1) and the keyboard's shortcuts.
void QtMainWindow::BuildHelpMenu() {
  QMenu* help = window_->menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  menus_.emplace("mnuHelp", help);
  QAction* guide = help->addAction(QStringLiteral("&User Guide"));
  guide->setObjectName(QStringLiteral("mnuGuide"));
  guide->setShortcut(QKeySequence::HelpContents);
  // F1 works while the main window or one of its child widgets has the focus.
  guide->setShortcutContext(Qt::WindowShortcut);
  QAction* keys = help->addAction(QStringLiteral("&Keyboard Shortcuts"));
  keys->setObjectName(QStringLiteral("mnuKeys"));
  actions_.emplace("mnuGuide", guide);
  actions_.emplace("mnuKeys", keys);
  // The window serves as the context object of the connections, so they end with it and no lambda
  // runs afterwards on a destroyed QtMainWindow.
  QObject::connect(guide, &QAction::triggered, window_.get(),
                   [this] { ShowHelp(HelpWindow::Page::Guide); });
  QObject::connect(keys, &QAction::triggered, window_.get(),
                   [this] { ShowHelp(HelpWindow::Page::Keys); });
}

HelpWindow& QtMainWindow::ShowHelp(HelpWindow::Page page) {
  // The Help window is made on the first call and kept for the later ones. It takes userGuide_ as
  // it is at that moment, so the path has to be set before help is first opened. Its parent, the
  // main window, deletes it.
  if (help_ == nullptr) help_ = new HelpWindow(ToQt(userGuide_), window_.get());
  help_->ShowPage(page);
  help_->show();
  // show() alone does not bring forward a window that is already open behind others; raise() and
  // activateWindow() do that.
  help_->raise();
  help_->activateWindow();
  return *help_;
}

std::unique_ptr<QtMenuItemArray> QtMainWindow::ItemArray(
    std::string_view menuName, std::string_view arrayName,
    void (MainWindowController::*chosen)(int)) {
  // The menu must already be in menus_, so BuildMenus makes the design's menus before it calls
  // this.
  QMenu* menu = menus_.at(std::string(menuName));
  QAction* placeholder = menu->addAction(QString::fromLatin1(kPlaceholderCaption));
  placeholder->setObjectName(ToQt(arrayName));
  placeholder->setEnabled(false);
  return std::make_unique<QtMenuItemArray>(menu, placeholder, [this, chosen](int index) {
    // controller_ is read when an item is chosen, not when the array is made. While none is set
    // the choice is dropped.
    if (MainWindowController* controller = controller_) std::invoke(chosen, *controller, index);
  });
}

void QtMainWindow::DescribeForAccessibility() {
  // The label texts are copied once, at construction. A caption changed later does not change the
  // description made from it here.
  QWidget* entry = entryLine_->widget();
  entry->setAccessibleName(QStringLiteral("Entry line"));
  entry->setAccessibleDescription(promptLabel_->widget()->text());
  QWidget* list = memoryList_->widget();
  list->setAccessibleName(QStringLiteral("Memories"));
  list->setAccessibleDescription(memoriesHint_->widget()->text() +
                                 QStringLiteral(". Keyboard: Space inserts the memory, Enter "
                                                "recalls its formula."));
  sideList_->widget()->setAccessibleName(QStringLiteral("Entries of the chosen list"));
  sideList_->widget()->setAccessibleDescription(
      QStringLiteral("Click an entry, or press Space on it, to use it in the entry line."));
  linkQueue_->widget()->setAccessibleName(QStringLiteral("Queued link requests"));
  resultLabel_->widget()->setAccessibleDescription(QStringLiteral("the result x"));
  errorLabel_->widget()->setAccessibleDescription(QStringLiteral("the error estimate err"));
  clipboardLabel_->widget()->setAccessibleDescription(QStringLiteral("what the clipboard holds"));
}

// The connections hold a pointer to a controller method, not the controller itself. Another one
// can therefore be set at any time without connecting anything again.
void QtMainWindow::Notify(void (MainWindowController::*handler)()) {
  if (MainWindowController* controller = controller_) std::invoke(handler, *controller);
}

void QtMainWindow::ConnectControls() {
  // The cast relies on MakeSpecialWidget having made an EntryEdit under the name "entryline".
  auto* entry = static_cast<EntryEdit*>(entryLine_->widget());
  entry->SetKeyPressHandler([this](int& keyAscii) {
    // Recorded before the controller sees the key, so that the history keeps the line as typed
    // even if the controller then changes it.
    if (keyAscii == kEnterKey) history_.Record(entryLine_->Text());
    if (controller_ != nullptr) controller_->OnEntryLineKey(keyAscii);
  });
  // Going back hands the present text to the history; going forward does not need it. With nothing
  // to recall the line stays untouched and the result is false.
  entry->SetRecallHandler([this](bool older) {
    const std::optional<std::string> line =
        older ? history_.Older(entryLine_->Text()) : history_.Newer();
    if (!line) return false;
    entryLine_->SetText(*line);
    // The caret goes behind the recalled text, so that typing continues it: after "2+3" it stands
    // at 3.
    entryLine_->SetSelStart(static_cast<int>(line->size()));
    return true;
  });
  QObject::connect(calculateButton_->widget(), &QPushButton::clicked, window_.get(), [this] {
    // The same order as for the Enter key: first the history, then the calculation, which may
    // change the line.
    history_.Record(entryLine_->Text());
    Notify(&MainWindowController::OnCalculate);
  });
  memoryList_->SetHandlers({[this] { Notify(&MainWindowController::OnMemoryClicked); },
                            [this] { Notify(&MainWindowController::OnMemoryDoubleClicked); },
                            {}});
  // A double click begins with a click, which uses the entry: the double click adds nothing.
  sideList_->SetHandlers({[this] { Notify(&MainWindowController::OnListEntryChosen); }, {}, {}});

  auto onChosen = [this](std::string_view name, void (MainWindowController::*handler)()) {
    QObject::connect(actions_.at(std::string(name)), &QAction::triggered, window_.get(),
                     [this, handler] { Notify(handler); });
  };
  onChosen("mnuReset", &MainWindowController::OnReset);
  onChosen("mnuExit", &MainWindowController::OnExit);
  onChosen("mnuAbout", &MainWindowController::OnAbout);
  onChosen("mnuModify", &MainWindowController::OnModifyDatabase);
  // aboutToShow comes before the menu is drawn, so what the controller changes in the options is
  // visible at once.
  QObject::connect(menus_.at("mnuOptions"), &QMenu::aboutToShow, window_.get(),
                   [this] { Notify(&MainWindowController::OnOptionsMenuOpened); });
  // The options do not go through onChosen, because a plain triggered connection would let Qt flip
  // the check mark first.
  ReportChoiceOnly(quickSimplexOption_->action(),
                   [this] { Notify(&MainWindowController::OnQuickSimplexToggled); });
  ReportChoiceOnly(abbreviationsOption_->action(),
                   [this] { Notify(&MainWindowController::OnAbbreviationsToggled); });
  ReportChoiceOnly(expandRadicalsOption_->action(),
                   [this] { Notify(&MainWindowController::OnExpandRadicalsToggled); });
  ReportChoiceOnly(digitsFromInputOption_->action(),
                   [this] { Notify(&MainWindowController::OnDigitsFromInputToggled); });
}

// The text is read once, when the menu opens, and each action keeps its own copy. The composition
// is greyed out when FormulaOfText finds no formula in it, while the reaction can be opened from
// an empty line too.
void QtMainWindow::ExtendEntryMenu(QMenu& menu) {
  const std::string text = entryLine_->Text();
  menu.addSeparator();
  if (openComposition_) {
    QAction* composition = menu.addAction(QString::fromLatin1(kCompositionItem));
    composition->setEnabled(!FormulaOfText(text).empty());
    QObject::connect(composition, &QAction::triggered, window_.get(),
                     [this, text] { openComposition_(FormulaOfText(text)); });
  }
  if (openReaction_) {
    QAction* reaction = menu.addAction(QString::fromLatin1(kReactionItem));
    QObject::connect(reaction, &QAction::triggered, window_.get(),
                     [this, text] { openReaction_(text); });
  }
}

// Call this once: each call inserts another item and separator into the Examples menu. Both this
// and SetCompositionHandler install the same extender, which tests both handlers, so either may be
// called first or alone.
void QtMainWindow::SetReactionHandler(std::function<void(const std::string& text)> open) {
  openReaction_ = std::move(open);
  static_cast<EntryEdit*>(entryLine_->widget())->SetContextMenuExtender([this](QMenu& menu) {
    ExtendEntryMenu(menu);
  });
  QMenu* examples = menus_.at("mnuExamples");
  QAction* first = examples->actions().value(0);  // the examples are added after it
  // insertAction does not take ownership, so the menu is given as the parent. The order becomes
  // reaction, separator, then what was first before.
  auto* reaction = new QAction(QString::fromLatin1(kReactionItem), examples);
  reaction->setObjectName(QStringLiteral("mnuReaction"));
  examples->insertAction(first, reaction);
  examples->insertSeparator(first);
  QObject::connect(reaction, &QAction::triggered, window_.get(), [this] { openReaction_(""); });
}

void QtMainWindow::SetCompositionHandler(std::function<void(const std::string& formula)> open) {
  openComposition_ = std::move(open);
  static_cast<EntryEdit*>(entryLine_->widget())->SetContextMenuExtender([this](QMenu& menu) {
    ExtendEntryMenu(menu);
  });
  QListWidget* list = memoryList_->widget();
  // With this policy the list emits customContextMenuRequested instead of handling the event
  // itself.
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(
      list, &QWidget::customContextMenuRequested, window_.get(), [this, list](const QPoint& at) {
        // From the keyboard there is no place: the current line is meant.
        QListWidgetItem* item = list->itemAt(at);
        if (item == nullptr) item = list->currentItem();
        if (item == nullptr) return;
        if (auto menu = MemoryContextMenu(list->row(item))) {
          // The menu opens at the middle of the line, not at the mouse, so mouse and keyboard give
          // the same place. exec() returns when the menu has closed, so the menu lives until its
          // action has run.
          menu->exec(list->viewport()->mapToGlobal(list->visualItemRect(item).center()));
        }
      });
}

// The formula is compared with what FormulaOfText makes of it. If "MW(H2O)" becomes "H2O", the two
// differ and the menu offers "H2O"; a text that comes back unchanged or empty gives nullptr. The
// caller owns the menu.
std::unique_ptr<QMenu> QtMainWindow::MemoryContextMenu(int line) {
  const std::string formula = FormulaOfMemoryLine(memoryList_->Item(line));
  const std::string inner = FormulaOfText(formula);
  // Only the lines of molar masses: MW(...) around a formula.
  if (!openComposition_ || inner.empty() || inner == formula) return nullptr;
  auto menu = std::make_unique<QMenu>(memoryList_->widget());
  QAction* composition = menu->addAction(QString::fromLatin1(kCompositionItem));
  QObject::connect(composition, &QAction::triggered, window_.get(),
                   [this, inner] { openComposition_(inner); });
  return menu;
}

// The map's std::less<> lets find() take the string_view directly, whereas the at() calls
// elsewhere need a std::string.
QMenu* QtMainWindow::Menu(std::string_view name) const {
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QAction* QtMainWindow::MenuAction(std::string_view name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

std::string QtMainWindow::Caption() const {
  return FromQt(window_->windowTitle());
}

void QtMainWindow::SetCaption(std::string_view caption) {
  window_->setWindowTitle(ToQt(caption));
}

// The comparison is exact, including case: "LblX" and "lblE" differ in their first letter. The
// names point at the wrappers, not at the Qt widgets.
Control* QtMainWindow::ControlNamed(std::string_view name) {
  const std::pair<std::string_view, Control*> controls[] = {
      {"Label1", promptLabel_.get()},        {"entryline", entryLine_.get()},
      {"Calculate", calculateButton_.get()}, {"lstKey", sideList_.get()},
      {"Label2", memoriesHint_.get()},       {"memories", memoryList_.get()},
      {"LblX", resultCaption_.get()},        {"txtX", resultLabel_.get()},
      {"lblE", errorCaption_.get()},         {"txtE", errorLabel_.get()},
      {"lblClip", clipboardLabel_.get()},    {"lstLink", linkQueue_.get()},
      {"lnkWWW", linkItem_.get()},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;  // the design's timer is the event loop's, not a control of the window
}

}  // namespace torvane
