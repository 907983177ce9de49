/*
 * Keeps the editor window's controls, focus, closed flag and event handler as members behind
 * EditorWindowView. Grouped controls sit in fixed arrays and are reached by index: two category
 * boxes, three fields and four buttons. The window stores its handler without calling it from the
 * inline methods, so a caller gets it from Events() to deliver an event.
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
  // The return type is narrower than the interface's, which lets callers of this class skip a
  // cast.
  MemoryComboBox& categoryBox(int index) override { return categoryBoxes_.at(Slot(index)); }
  MemoryTextBox& field(int index) override { return fields_.at(Slot(index)); }
  MemoryListBox& entryList() override { return entryList_; }
  MemoryButton& button(int index) override { return buttons_.at(Slot(index)); }
  const Control* FocusedControl() const override { return focus_.focused; }
  // Sets a flag that Closed() reports; nothing is destroyed and no inline method clears it again.
  void Close() override { closed_ = true; }
  void SetEvents(EditorWindowEvents* events) override { events_ = events; }
  EditorWindowEvents* Events() const { return events_; }
  Control* ControlNamed(std::string_view name) override;
  bool Closed() const { return closed_; }

 private:
  // Lets at() do the range check for negative values too: -1 turns into the largest std::size_t,
  // which is past any of these arrays.
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

  FocusScope focus_;
  MemoryLabel label1_, label2_, label3_, label4_;
  std::array<MemoryComboBox, 2> categoryBoxes_;
  std::array<MemoryTextBox, 3> fields_;
  MemoryListBox entryList_;
  std::array<MemoryButton, 4> buttons_;
  bool closed_ = false;
  // A borrowed pointer, null at first; the window does not delete it.
  EditorWindowEvents* events_ = nullptr;
};

}  // namespace torvane
