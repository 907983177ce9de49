#pragma once
// The Modify Database window in Qt: a modal dialog with the two category boxes, the three fields,
// the sorted list of entries, OK and Delete and the File menu, reporting the user's actions to
// the editor's logic.

#include <array>
#include <memory>

#include "editor/DatabaseEditorOpener.h"
#include "forms/EditorWindowView.h"
#include "ui/DesignScale.h"
#include "ui/QtButton.h"
#include "ui/QtComboBox.h"
#include "ui/QtLabel.h"
#include "ui/QtListBox.h"
#include "ui/QtTextBox.h"
#include "ui/WindowDialog.h"

class QAction;
class QMenuBar;

namespace torvane {

class BuiltForm;
class ModalViews;

class QtEditorWindow : public EditorWindowView {
 public:
  QtEditorWindow(const DesignScale& scale, ModalViews& modals, QWidget* parent = nullptr);
  ~QtEditorWindow() override;
  QtEditorWindow(const QtEditorWindow&) = delete;
  QtEditorWindow& operator=(const QtEditorWindow&) = delete;

  // Makes one view per window opened, each bound to its logic for ShowModal.
  static DatabaseEditorOpener::ViewFactory Factory(const DesignScale& scale, ModalViews& modals,
                                                   QWidget* parent);

  WindowDialog& Dialog() { return *dialog_; }
  QMenuBar& MenuBar() { return *menuBar_; }
  // The design menu items "mnuSave" and "mnuCancel", nullptr for others.
  QAction* MenuAction(std::string_view name) const;

  QtComboBox& categoryBox(int index) override { return *combos_.at(Slot(index)); }
  QtFieldTextBox& field(int index) override { return *fields_.at(Slot(index)); }
  QtListBox& entryList() override { return *list_; }
  QtButton& button(int index) override { return *buttons_.at(Slot(index)); }
  const Control* FocusedControl() const override;
  void Close() override { dialog_->CloseForLogic(); }
  void SetEvents(EditorWindowEvents* events) override;
  Control* ControlNamed(std::string_view name) override;

 private:
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
  void BuildMenu();
  void DescribeForAccessibility();
  void Connect();

  ModalViews& modals_;
  std::unique_ptr<WindowDialog> dialog_;
  QMenuBar* menuBar_ = nullptr;  // owned by dialog_
  QAction* save_ = nullptr;
  QAction* cancel_ = nullptr;
  std::unique_ptr<BuiltForm> built_;
  EditorWindowEvents* events_ = nullptr;
  std::array<std::unique_ptr<QtLabel>, 4> labels_;
  std::array<std::unique_ptr<QtComboBox>, 2> combos_;
  std::array<std::unique_ptr<QtFieldTextBox>, 3> fields_;
  std::unique_ptr<QtListBox> list_;
  std::array<std::unique_ptr<QtButton>, 4> buttons_;
};

}  // namespace torvane
