/*
 * A database editor window whose controls are plain members, so logic written against
 * EditorWindowView can run without a display. The accessors return the concrete memory types,
 * which lets a caller holding this class use their extra members. The window raises no events
 * itself: Events hands out the registered receiver for the caller to invoke.
 */
#pragma once
// The Modify Database window in memory: for the tests and for a session without a display.

#include <array>

#include "forms/EditorWindowView.h"
#include "forms/MemoryControls.h"

namespace torvane {

class MemoryEditorWindow : public EditorWindowView {
 public:
  MemoryEditorWindow();
  MemoryComboBox& cmbCategory(int index) override { return cmbCategory_.at(Slot(index)); }
  MemoryTextBox& txtINFO(int index) override { return txtINFO_.at(Slot(index)); }
  MemoryListBox& lstINFO() override { return lstINFO_; }
  MemoryButton& Command1(int index) override { return command1_.at(Slot(index)); }
  const Control* FocusedControl() const override { return focus_.focused; }
  // Only records the request; the controls stay usable and Form_Unload is not called.
  void Close() override { closed_ = true; }
  void SetEvents(EditorWindowEvents* events) override { events_ = events; }
  EditorWindowEvents* Events() const { return events_; }
  Control* ControlNamed(std::string_view name) override;
  bool Closed() const { return closed_; }

 private:
  // A negative index becomes a very large one, so at() throws std::out_of_range for it as for one
  // that is too high.
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

  // Declared before the controls that point to it, so it is created before them and destroyed
  // after them.
  FocusScope focus_;
  MemoryLabel label1_, label2_, label3_, label4_;
  std::array<MemoryComboBox, 2> cmbCategory_;
  std::array<MemoryTextBox, 3> txtINFO_;
  MemoryListBox lstINFO_;
  std::array<MemoryButton, 4> command1_;
  bool closed_ = false;
  // Not owned; nullptr until SetEvents is called.
  EditorWindowEvents* events_ = nullptr;
};

}  // namespace torvane
