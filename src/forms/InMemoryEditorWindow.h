/*
 * Keeps the state of the editor window and hands out its controls through the view interface. The
 * accessors return the in-memory types, so a caller that holds this class also reaches members the
 * interface types may lack. Events are not raised here: the handler given to SetEvents is stored
 * and can be fetched with Events().
 */
#pragma once
// The Modify Database window in memory: for the tests and for a session without a display.

#include <array>

#include "forms/EditorWindowView.h"
#include "forms/InMemoryControls.h"

namespace torvane {

class InMemoryEditorWindow : public EditorWindowView {
 public:
  InMemoryEditorWindow();
  InMemoryComboBox& categoryBox(int index) override { return categoryBoxes_.at(Slot(index)); }
  InMemoryTextBox& field(int index) override { return fields_.at(Slot(index)); }
  InMemoryListBox& entryList() override { return entryList_; }
  InMemoryButton& button(int index) override { return buttons_.at(Slot(index)); }
  const Control* FocusedControl() const override { return focus_.focused; }
  // Records the request and nothing more: the controls stay usable and the event handler is not
  // called.
  void Close() override { closed_ = true; }
  void SetEvents(EditorWindowEvents* events) override { events_ = events; }
  EditorWindowEvents* Events() const { return events_; }
  Control* ControlNamed(std::string_view name) override;
  bool Closed() const { return closed_; }

 private:
  // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it just as
  // for an index past the end.
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

  FocusScope focus_;
  InMemoryLabel label1_, label2_, label3_, label4_;
  std::array<InMemoryComboBox, 2> categoryBoxes_;
  std::array<InMemoryTextBox, 3> fields_;
  InMemoryListBox entryList_;
  std::array<InMemoryButton, 4> buttons_;
  bool closed_ = false;
  // Not owned; null until SetEvents is called.
  EditorWindowEvents* events_ = nullptr;
};

}  // namespace torvane
