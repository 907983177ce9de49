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
  auto* form = new DesignForm(size);
  auto* box = new QVBoxLayout(&dialog);
  box->setContentsMargins(0, 0, 0, 0);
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
  form->setFont(FontFittingCaptions(QApplication::font(), layout::kControls, scale));
  built_ = std::make_unique<BuiltForm>(*form, scale, FormDesign{layout::kControls, {}, {}, {}});
  const BuiltForm& built = *built_;
  labelFormula_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_formula"));
  frame_ = std::make_unique<QtFrame>(built.Widget("simplex_frame"));
  label4_ = std::make_unique<QtLabel>(built.Get<QLabel>("Label4"));
  label5_ = std::make_unique<QtLabel>(built.Get<QLabel>("Label5"));
  entryX0_ = std::make_unique<QtFieldTextBox>(built.Get<FieldEdit>("entry_x0"));
  entryXinit_ = std::make_unique<QtFieldTextBox>(built.Get<FieldEdit>("entry_xinit"));
  labelX_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_x"));
  labelError_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_error"));
  labelStep_ = std::make_unique<QtLabel>(built.Get<QLabel>("label_step"));
  cmdOk_ = std::make_unique<QtButton>(built.Get<QPushButton>("cmd_ok"));
  cmdCancel_ = std::make_unique<QtButton>(built.Get<QPushButton>("cmd_cancel"));
  cmdSave_ = std::make_unique<QtButton>(built.Get<QPushButton>("cmd_save"));

  // The prompts name the fields for the keyboard and for screen readers.
  label4_->widget()->setBuddy(entryX0_->widget());
  label5_->widget()->setBuddy(entryXinit_->widget());
  entryX0_->widget()->setAccessibleName(label4_->widget()->text());
  entryXinit_->widget()->setAccessibleName(label5_->widget()->text());
  labelFormula_->widget()->setAccessibleDescription(QStringLiteral("the equation being solved"));
  labelX_->SetNameWhileEmpty(QStringLiteral("x: no search yet"));
  labelError_->SetNameWhileEmpty(QStringLiteral("error: no search yet"));
  labelStep_->SetNameWhileEmpty(QStringLiteral("step: no search yet"));
  Connect();
  entryX0_->SetFocus();  // first in the tab order
}

QtSimplexWindow::~QtSimplexWindow() {
  modals_.Bind(dialog_.get(), nullptr);
  dialog_.reset();  // the widgets go before the wrappers that point at them
}

SimplexSolver::ViewFactory QtSimplexWindow::Factory(const DesignScale& scale, ModalViews& modals,
                                                    QWidget* parent) {
  return
      [scale, &modals, parent] { return std::make_unique<QtSimplexWindow>(scale, modals, parent); };
}

void QtSimplexWindow::SetEvents(SimplexWindowEvents* events) {
  events_ = events;
  modals_.Bind(dialog_.get(), ModalViews::IdentityOf(events));
}

void QtSimplexWindow::Connect() {
  auto report = [this](void (SimplexWindowEvents::*handler)()) {
    return [this, handler] {
      if (events_ != nullptr) (events_->*handler)();
    };
  };
  QObject::connect(cmdOk_->widget(), &QPushButton::clicked, dialog_.get(),
                   report(&SimplexWindowEvents::cmd_ok_Click));
  QObject::connect(cmdCancel_->widget(), &QPushButton::clicked, dialog_.get(),
                   report(&SimplexWindowEvents::cmd_cancel_Click));
  QObject::connect(cmdSave_->widget(), &QPushButton::clicked, dialog_.get(),
                   report(&SimplexWindowEvents::cmd_save_Click));
  // Only the user's edits: the logic's own changes of the fields are not reported.
  QObject::connect(entryX0_->widget(), &QLineEdit::textEdited, dialog_.get(),
                   report(&SimplexWindowEvents::entry_x0_Change));
  QObject::connect(entryXinit_->widget(), &QLineEdit::textEdited, dialog_.get(),
                   report(&SimplexWindowEvents::entry_xinit_Change));
  static_cast<FieldEdit*>(entryX0_->widget())->SetKeyPressHandler([this](int& keyAscii) {
    if (events_ != nullptr) events_->entry_x0_KeyPress(keyAscii);
  });
  static_cast<FieldEdit*>(entryXinit_->widget())->SetKeyPressHandler([this](int& keyAscii) {
    if (events_ != nullptr) events_->entry_xinit_KeyPress(keyAscii);
  });
  dialog_->SetClosedByUserHandler(report(&SimplexWindowEvents::Form_Unload));
}

const Control* QtSimplexWindow::FocusedControl() const {
  for (const Control* control : std::initializer_list<const Control*>{
           entryX0_.get(), entryXinit_.get(), cmdOk_.get(), cmdCancel_.get(), cmdSave_.get()}) {
    if (control->HasFocus()) return control;
  }
  return nullptr;
}

Control* QtSimplexWindow::ControlNamed(std::string_view name) {
  const std::pair<std::string_view, Control*> controls[] = {
      {"label_formula", labelFormula_.get()},
      {"simplex_frame", frame_.get()},
      {"Label4", label4_.get()},
      {"entry_x0", entryX0_.get()},
      {"Label5", label5_.get()},
      {"entry_xinit", entryXinit_.get()},
      {"label_x", labelX_.get()},
      {"label_error", labelError_.get()},
      {"label_step", labelStep_.get()},
      {"cmd_ok", cmdOk_.get()},
      {"cmd_cancel", cmdCancel_.get()},
      {"cmd_save", cmdSave_.get()},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
