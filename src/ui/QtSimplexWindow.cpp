/*
 * Builds the modal dialog from the control table in the layout, wraps the named widgets as
 * controls for the logic, and passes the user's clicks, edits, keys and closing on to events_. The
 * constructor makes the widgets, then the wrappers, then the connections, because each step uses
 * the one before. The connected handlers look at events_ when they fire, so SetEvents may come
 * later or pass null, and until then the user's actions go nowhere. The destructor undoes the
 * binding in ModalViews before the dialog goes.
 */
#include "ui/QtSimplexWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "forms/SimplexWindowLayout.h"
#include "ui/CaptionFont.h"
#include "ui/DesignForm.h"
#include "ui/FormBuilder.h"
#include "ui/ModalViews.h"
#include "ui/QtText.h"

namespace torvane {
namespace {

namespace layout = simplex_window;

// The dialog's client area at the design size, which it keeps.
DesignForm* AddFixedForm(QDialog& dialog, QSize size) {
  // The form starts without a parent; adding it to the dialog's layout makes the dialog its owner,
  // so the returned pointer lives as long as the dialog.
  auto* form = new DesignForm(size);
  auto* box = new QVBoxLayout(&dialog);
  box->setContentsMargins(0, 0, 0, 0);
  // The dialog takes its size from the layout and the user cannot drag it larger or smaller.
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addWidget(form);
  return form;
}

}  // namespace

QtSimplexWindow::QtSimplexWindow(const DesignScale& scale, ModalViews& modals, QWidget* parent)
    : modals_(modals), dialog_(std::make_unique<WindowDialog>(parent)) {
  dialog_->setObjectName(QStringLiteral("FrmSimplex"));
  dialog_->setWindowTitle(ToQt(layout::kCaption));
  dialog_->setModal(true);
  DesignForm* form = AddFixedForm(*dialog_, scale.Size(layout::kWidth, layout::kHeight));
  // Widgets inherit the font of their parent, so setting it on the form covers the controls placed
  // inside it.
  form->setFont(FontFittingCaptions(QApplication::font(), layout::kControls, scale));
  built_ = std::make_unique<BuiltForm>(*form, scale, FormDesign{layout::kControls, {}, {}, {}});
  const BuiltForm& built = *built_;
  // The names asked for here must be those in layout::kControls, and ControlNamed repeats them:
  // renaming a control means changing all three places.
  equationLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_formula"));
  frame_ = std::make_unique<QtFrame>(built.Widget("simplex_frame"));
  startPrompt_ = std::make_unique<QtLabel>(built.Get<QLabel>("Label4"));
  stepPrompt_ = std::make_unique<QtLabel>(built.Get<QLabel>("Label5"));
  startBox_ = std::make_unique<QtFieldTextBox>(built.Get<FieldEdit>("entry_x0"));
  stepBox_ = std::make_unique<QtFieldTextBox>(built.Get<FieldEdit>("entry_xinit"));
  xLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_x"));
  errorLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_error"));
  stepLabel_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_step"));
  goButton_ = std::make_unique<QtButton>(built.Get<QPushButton>("cmd_ok"));
  cancelButton_ = std::make_unique<QtButton>(built.Get<QPushButton>("cmd_cancel"));
  saveButton_ = std::make_unique<QtButton>(built.Get<QPushButton>("cmd_save"));

  // The prompts name the fields for the keyboard and for screen readers.
  startPrompt_->widget()->setBuddy(startBox_->widget());
  stepPrompt_->widget()->setBuddy(stepBox_->widget());
  // The accessible names are copies of the prompts' present text; a prompt changed later would
  // need them set again.
  startBox_->widget()->setAccessibleName(startPrompt_->widget()->text());
  stepBox_->widget()->setAccessibleName(stepPrompt_->widget()->text());
  equationLabel_->widget()->setAccessibleDescription(QStringLiteral("the equation being solved"));
  xLabel_->SetNameWhileEmpty(QStringLiteral("x: no search yet"));
  errorLabel_->SetNameWhileEmpty(QStringLiteral("error: no search yet"));
  stepLabel_->SetNameWhileEmpty(QStringLiteral("step: no search yet"));
  // Connect dereferences the button and field wrappers, so it has to follow their creation.
  Connect();
  startBox_->SetFocus();  // first in the tab order
}

QtSimplexWindow::~QtSimplexWindow() {
  // Unbinding needs the dialog's address as its key, so it comes before the reset. The reset is
  // explicit because members are destroyed in reverse order of declaration: dialog_ is declared
  // before built_ and the wrappers and would otherwise go after them.
  modals_.Bind(dialog_.get(), nullptr);
  dialog_.reset();  // the widgets go before the wrappers that point at them
}

SimplexSolver::ViewFactory QtSimplexWindow::Factory(const DesignScale& scale, ModalViews& modals,
                                                    QWidget* parent) {
  // The scale is copied into the factory, but modals is held by reference and parent as a plain
  // pointer, so both must outlive the factory and the views it makes.
  return
      [scale, &modals, parent] { return std::make_unique<QtSimplexWindow>(scale, modals, parent); };
}

void QtSimplexWindow::SetEvents(SimplexWindowEvents* events) {
  events_ = events;
  // The dialog is filed under the identity of the events object, so a new call with other events
  // has to rebind it and not just replace events_.
  modals_.Bind(dialog_.get(), ModalViews::IdentityOf(events));
}

void QtSimplexWindow::Connect() {
  // Turns a member function of the events interface into a handler without arguments. The inner
  // lambda copies the member pointer, since report itself is gone when a signal fires, and reads
  // events_ at that moment.
  auto report = [this](void (SimplexWindowEvents::*handler)()) {
    return [this, handler] {
      if (events_ != nullptr) (events_->*handler)();
    };
  };
  // The dialog is the context object of these connections: Qt drops them when it is destroyed, so
  // no handler runs with a dead window behind it.
  QObject::connect(goButton_->widget(), &QPushButton::clicked, dialog_.get(),
                   report(&SimplexWindowEvents::OnGo));
  QObject::connect(cancelButton_->widget(), &QPushButton::clicked, dialog_.get(),
                   report(&SimplexWindowEvents::OnCancel));
  QObject::connect(saveButton_->widget(), &QPushButton::clicked, dialog_.get(),
                   report(&SimplexWindowEvents::OnSave));
  // Only the user's edits: the logic's own changes of the fields are not reported.
  QObject::connect(startBox_->widget(), &QLineEdit::textEdited, dialog_.get(),
                   report(&SimplexWindowEvents::OnStartChanged));
  QObject::connect(stepBox_->widget(), &QLineEdit::textEdited, dialog_.get(),
                   report(&SimplexWindowEvents::OnStepChanged));
  // The cast holds because the constructor fetched entry_x0 and entry_xinit as FieldEdit. The key
  // code goes through by reference, so the logic can swallow the key by setting it to 0.
  static_cast<FieldEdit*>(startBox_->widget())->SetKeyPressHandler([this](int& keyAscii) {
    if (events_ != nullptr) events_->OnStartKey(keyAscii);
  });
  static_cast<FieldEdit*>(stepBox_->widget())->SetKeyPressHandler([this](int& keyAscii) {
    if (events_ != nullptr) events_->OnStepKey(keyAscii);
  });
  dialog_->SetClosedByUserHandler(report(&SimplexWindowEvents::OnClosed));
}

// Asks the two fields and the three buttons in turn; labels and the frame are not considered. The
// result is null when none of the five has the focus.
const Control* QtSimplexWindow::FocusedControl() const {
  for (const Control* control :
       std::initializer_list<const Control*>{startBox_.get(), stepBox_.get(), goButton_.get(),
                                             cancelButton_.get(), saveButton_.get()}) {
    if (control->HasFocus()) return control;
  }
  return nullptr;
}

// Finds a control by its exact, case-sensitive layout name and returns null for an unknown one.
// The wrappers keep ownership, so the pointer is good for as long as this window exists.
Control* QtSimplexWindow::ControlNamed(std::string_view name) {
  const std::pair<std::string_view, Control*> controls[] = {
      {"label_formula", equationLabel_.get()},
      {"simplex_frame", frame_.get()},
      {"Label4", startPrompt_.get()},
      {"entry_x0", startBox_.get()},
      {"Label5", stepPrompt_.get()},
      {"entry_xinit", stepBox_.get()},
      {"label_x", xLabel_.get()},
      {"label_error", errorLabel_.get()},
      {"label_step", stepLabel_.get()},
      {"cmd_ok", goButton_.get()},
      {"cmd_cancel", cancelButton_.get()},
      {"cmd_save", saveButton_.get()},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
