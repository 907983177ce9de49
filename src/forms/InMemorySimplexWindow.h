/*
 * Keeps the simplex window as plain state: labels, two entry boxes, three buttons, the focus and a
 * closed flag. Logic works on it through SimplexWindowView, while a caller holding this class can
 * also ask whether the window was closed and which handler is attached. Changing a control calls
 * no handler; whoever plays the user fetches it with Events() and calls it.
 */
#pragma once

#include "forms/InMemoryControls.h"
#include "forms/SimplexWindowView.h"

namespace torvane {

class InMemorySimplexWindow : public SimplexWindowView {
 public:
  InMemorySimplexWindow();
  InMemoryLabel& equationLabel() override { return equationLabel_; }
  InMemoryTextBox& startBox() override { return startBox_; }
  InMemoryTextBox& stepBox() override { return stepBox_; }
  InMemoryLabel& xLabel() override { return xLabel_; }
  InMemoryLabel& errorLabel() override { return errorLabel_; }
  InMemoryLabel& stepLabel() override { return stepLabel_; }
  InMemoryButton& goButton() override { return goButton_; }
  InMemoryButton& cancelButton() override { return cancelButton_; }
  InMemoryButton& saveButton() override { return saveButton_; }
  const Control* FocusedControl() const override { return focus_.focused; }
  // Leaves the controls and the handler in place, so texts can still be read after closing.
  void Close() override { closed_ = true; }
  void SetEvents(SimplexWindowEvents* events) override { events_ = events; }
  SimplexWindowEvents* Events() const { return events_; }
  Control* ControlNamed(std::string_view name) override;
  bool Closed() const { return closed_; }

 private:
  // Shared by address with the nine controls, which ties them to this window object.
  FocusScope focus_;
  InMemoryLabel equationLabel_;
  InMemoryTextBox startBox_, stepBox_;
  InMemoryLabel xLabel_, errorLabel_, stepLabel_;
  InMemoryButton goButton_, cancelButton_, saveButton_;
  bool closed_ = false;
  // Not owned; it has to stay alive while it is set here.
  SimplexWindowEvents* events_ = nullptr;
};

}  // namespace torvane
