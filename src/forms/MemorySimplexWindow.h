/*
 * Stands in for the simplex window with controls held in memory. Logic reaches them through the
 * view's references, so whatever it sets can be read back from the same objects. Events flow the
 * other way: whoever holds this object fetches the receiver with Events() and calls it.
 */
#pragma once

#include "forms/MemoryControls.h"
#include "forms/SimplexWindowView.h"

namespace torvane {

class MemorySimplexWindow : public SimplexWindowView {
 public:
  MemorySimplexWindow();
  MemoryLabel& equationLabel() override { return equationLabel_; }
  MemoryTextBox& startBox() override { return startBox_; }
  MemoryTextBox& stepBox() override { return stepBox_; }
  MemoryLabel& xLabel() override { return xLabel_; }
  MemoryLabel& errorLabel() override { return errorLabel_; }
  MemoryLabel& stepLabel() override { return stepLabel_; }
  MemoryButton& goButton() override { return goButton_; }
  MemoryButton& cancelButton() override { return cancelButton_; }
  MemoryButton& saveButton() override { return saveButton_; }
  const Control* FocusedControl() const override { return focus_.focused; }
  // Only sets the flag; OnClosed is not raised from here.
  void Close() override { closed_ = true; }
  void SetEvents(SimplexWindowEvents* events) override { events_ = events; }
  SimplexWindowEvents* Events() const { return events_; }
  Control* ControlNamed(std::string_view name) override;
  bool Closed() const { return closed_; }

 private:
  // Declared before the controls, so it is constructed before them and destroyed after them.
  FocusScope focus_;
  MemoryLabel equationLabel_;
  MemoryTextBox startBox_, stepBox_;
  MemoryLabel xLabel_, errorLabel_, stepLabel_;
  MemoryButton goButton_, cancelButton_, saveButton_;
  bool closed_ = false;
  // Not owned; null until SetEvents is called.
  SimplexWindowEvents* events_ = nullptr;
};

}  // namespace torvane
