/*
 * Builds the dialog out of the layout tables and stands between its widgets and the editor's
 * logic. The constructor creates the form, wraps the widgets it finds there by name, and only then
 * describes and connects them, because those steps dereference the wrappers. Calls from the logic
 * reach the widgets through the wrappers; user actions travel back through handlers that look up
 * events_ when they fire and drop the action while it is null.
 */
#include "ui/QtEditorWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "forms/EditorWindowLayout.h"
#include "ui/CaptionFont.h"
#include "ui/DesignForm.h"
#include "ui/FormBuilder.h"
#include "ui/ModalViews.h"
#include "ui/QtText.h"

namespace torvane {
namespace {

namespace layout = editor_window;

// The name of an element of a control array: "cmbCategory" and 1 give "cmbCategory(1)". Both the
// constructor and ControlNamed look controls up by it.
std::string Indexed(std::string_view name, std::size_t index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

constexpr const char* kFieldNames[] = {"Abbreviation", "Value", "Description"};

}  // namespace

QtEditorWindow::QtEditorWindow(const DesignScale& scale, ModalViews& modals, QWidget* parent)
    : modals_(modals), dialog_(std::make_unique<WindowDialog>(parent)) {
  dialog_->setObjectName(QStringLiteral("frmModify"));
  dialog_->setWindowTitle(ToQt(layout::kCaption));
  dialog_->setModal(true);
  auto* form = new DesignForm(scale.Size(layout::kWidth, layout::kHeight));
  form->setFont(FontFittingCaptions(QApplication::font(), layout::kControls, scale));
  auto* box = new QVBoxLayout(dialog_.get());
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->setSizeConstraint(QLayout::SetFixedSize);
  menuBar_ = new QMenuBar(dialog_.get());
  box->setMenuBar(menuBar_);
  box->addWidget(form);
  built_ = std::make_unique<BuiltForm>(*form, scale, FormDesign{layout::kControls, {}, {}, {}});
  const BuiltForm& built = *built_;
  const char* labelNames[] = {"Label1", "Label2", "Label3", "Label4"};
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    labels_[i] = std::make_unique<QtLabel>(built.Get<QLabel>(labelNames[i]));
  }
  for (std::size_t i = 0; i < combos_.size(); ++i) {
    combos_[i] = std::make_unique<QtComboBox>(built.Get<QComboBox>(Indexed("cmbCategory", i)));
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i] = std::make_unique<QtFieldTextBox>(built.Get<FieldEdit>(Indexed("txtINFO", i)));
  }
  list_ = std::make_unique<QtListBox>(built.Get<QListWidget>("lstINFO"), true);
  // The value and the description of each line stand below their fields.
  const int abbreviationLeft = fields_[0]->widget()->x();
  // Offsets count from the first column, not from the window: fields at x 10, 110 and 200 give 100
  // and 190.
  list_->PlaceColumns({static_cast<qreal>(fields_[1]->widget()->x() - abbreviationLeft),
                       static_cast<qreal>(fields_[2]->widget()->x() - abbreviationLeft)});
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i] = std::make_unique<QtButton>(built.Get<QPushButton>(Indexed("Command1", i)));
  }
  BuildMenu();
  DescribeForAccessibility();
  Connect();
  combos_[0]->SetFocus();  // first in the tab order
}

QtEditorWindow::~QtEditorWindow() {
  // Done while dialog_ still holds the address under which SetEvents made the binding; after the
  // reset it would pass null.
  modals_.Bind(dialog_.get(), nullptr);
  // Left to the members' own order, the reverse of their declaration, the list wrapper would go
  // before the dialog, while the list's event filter still held a reference to it.
  dialog_.reset();  // the widgets go before the wrappers that point at them
}

DatabaseEditorOpener::ViewFactory QtEditorWindow::Factory(const DesignScale& scale,
                                                          ModalViews& modals, QWidget* parent) {
  // The scale is copied, but modals is held by reference and parent as a plain pointer, so both
  // must still exist whenever the factory is called.
  return
      [scale, &modals, parent] { return std::make_unique<QtEditorWindow>(scale, modals, parent); };
}

void QtEditorWindow::BuildMenu() {
  QMenu* file = menuBar_->addMenu(ToQt(layout::kMenus[0].caption));
  file->setObjectName(ToQt(layout::kMenus[0].name));
  // Whatever is not "mnuSave" lands in cancel_, so a further item in the table needs a branch of
  // its own or it takes the place of Cancel.
  for (const MenuSpec& item : layout::kFileItems) {
    QAction* action = file->addAction(ToQt(item.caption));
    action->setObjectName(ToQt(item.name));
    (item.name == "mnuSave" ? save_ : cancel_) = action;
  }
}

void QtEditorWindow::DescribeForAccessibility() {
  combos_[0]->widget()->setAccessibleName(QStringLiteral("Category"));
  combos_[1]->widget()->setAccessibleName(QStringLiteral("Subcategory"));
  combos_[1]->widget()->setAccessibleDescription(
      QStringLiteral("Type a name and press Enter to choose or create a subcategory."));
  // Screen readers on Linux read a combo box by its value and learn its purpose from the label
  // that names it: "Category:" for the first; the second has no label in sight, so an unseen one.
  labels_[0]->widget()->setBuddy(combos_[0]->widget());
  auto* subcategoryLabel =
      new QLabel(QStringLiteral("Subcategory:"), combos_[1]->widget()->parentWidget());
  subcategoryLabel->setObjectName(QStringLiteral("SubcategoryName"));
  subcategoryLabel->hide();
  subcategoryLabel->setBuddy(combos_[1]->widget());
  list_->SetEmptyLineName(QStringLiteral("New entry"));
  // Label1 belongs to the first category box, so the fields' labels are one further on: txtINFO(0)
  // goes with Label2, txtINFO(2) with Label4.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->widget()->setAccessibleName(QString::fromLatin1(kFieldNames[i]));
    labels_[i + 1]->widget()->setBuddy(fields_[i]->widget());
  }
  list_->widget()->setAccessibleName(QStringLiteral("Entries"));
  list_->widget()->setAccessibleDescription(
      QStringLiteral("Click an entry to edit it in the fields above."));
}

void QtEditorWindow::SetEvents(EditorWindowEvents* events) {
  events_ = events;
  modals_.Bind(dialog_.get(), ModalViews::IdentityOf(events));
}

void QtEditorWindow::Connect() {
  // Wraps an action on the events object into a callable without arguments. The null test runs at
  // each firing, which is why Connect can run in the constructor, before SetEvents.
  auto report = [this](auto act) {
    return [this, act] {
      if (events_ != nullptr) act(*events_);
    };
  };
  for (int index = 0; index < 2; ++index) {
    combos_[Slot(index)]->SetHandlers(
        {report([index](EditorWindowEvents& e) { e.OnCategoryChosen(index); }),
         [this, index](int& keyAscii) {
           if (events_ != nullptr) events_->OnCategoryKey(index, keyAscii);
         }});
  }
  for (int index = 0; index < 3; ++index) {
    // The cast relies on the constructor having fetched these widgets as FieldEdit.
    auto* field = static_cast<FieldEdit*>(fields_[Slot(index)]->widget());
    field->SetKeyPressHandler([this, index](int& keyAscii) {
      if (events_ != nullptr) events_->OnFieldKey(index, keyAscii);
    });
    field->SetLostFocusHandler(report([index](EditorWindowEvents& e) { e.OnFieldLeft(index); }));
  }
  // The arrows move through the entries as clicks do; other keys go to the logic.
  list_->SetHandlers({report([](EditorWindowEvents& e) { e.OnEntryChosen(); }),
                      {},
                      [this](int& keyCode) {
                        // Sees only keys that are neither move nor window keys. Setting keyCode to
                        // 0 ends the key there; otherwise, as no double-click handler is given,
                        // Enter and Space on a selected entry both run OnEntryChosen.
                        if (events_ != nullptr) events_->OnEntryListKeyDown(keyCode);
                      },
                      true});
  for (int index = 0; index < 4; ++index) {
    // With the dialog as context, the connection ends when the dialog is destroyed.
    QObject::connect(buttons_[Slot(index)]->widget(), &QPushButton::clicked, dialog_.get(),
                     report([index](EditorWindowEvents& e) { e.OnButton(index); }));
  }
  QObject::connect(save_, &QAction::triggered, dialog_.get(),
                   report([](EditorWindowEvents& e) { e.OnSave(); }));
  QObject::connect(cancel_, &QAction::triggered, dialog_.get(),
                   report([](EditorWindowEvents& e) { e.OnCancel(); }));
  dialog_->SetClosedByUserHandler(report([](EditorWindowEvents& e) { e.OnClosed(); }));
}

QAction* QtEditorWindow::MenuAction(std::string_view name) const {
  if (name == "mnuSave") return save_;
  if (name == "mnuCancel") return cancel_;
  return nullptr;
}

// HasFocus also counts a widget inside the control, such as the edit field of a combo box. The
// result is null when the focus is nowhere or on something not asked here, such as the menu bar.
const Control* QtEditorWindow::FocusedControl() const {
  for (const auto& combo : combos_) {
    if (combo->HasFocus()) return combo.get();
  }
  for (const auto& field : fields_) {
    if (field->HasFocus()) return field.get();
  }
  if (list_->HasFocus()) return list_.get();
  for (const auto& button : buttons_) {
    if (button->HasFocus()) return button.get();
  }
  return nullptr;
}

// Names must match exactly, letter case included. Labels count from 1 and the arrays from 0, so
// "Label1" is labels_[0] while "cmbCategory(1)" is combos_[1]; "cmbCategory" alone gives null.
Control* QtEditorWindow::ControlNamed(std::string_view name) {
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (name == "Label" + std::to_string(i + 1)) return labels_[i].get();
  }
  for (std::size_t i = 0; i < combos_.size(); ++i) {
    if (name == Indexed("cmbCategory", i)) return combos_[i].get();
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (name == Indexed("txtINFO", i)) return fields_[i].get();
  }
  if (name == "lstINFO") return list_.get();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (name == Indexed("Command1", i)) return buttons_[i].get();
  }
  return nullptr;
}

}  // namespace torvane
