/*
 * A simplex window held in members, so that the logic behind SimplexWindowView can run without a
 * display. Closing it sets a flag and user actions are not simulated: a caller fetches the
 * receiver through Events and invokes it directly.
 */
#pragma once

#include "forms/MemoryControls.h"
#include "forms/SimplexWindowView.h"

namespace torvane {

class MemorySimplexWindow : public SimplexWindowView {
 public:
  MemorySimplexWindow();
  MemoryLabel& label_formula() override { return labelFormula_; }
  MemoryTextBox& entry_x0() override { return entryX0_; }
  MemoryTextBox& entry_xinit() override { return entryXinit_; }
  MemoryLabel& label_x() override { return labelX_; }
  MemoryLabel& label_error() override { return labelError_; }
  MemoryLabel& label_step() override { return labelStep_; }
  MemoryButton& cmd_ok() override { return cmdOk_; }
  MemoryButton& cmd_cancel() override { return cmdCancel_; }
  MemoryButton& cmd_save() override { return cmdSave_; }
  const Control* FocusedControl() const override { return focus_.focused; }
  // The flag is not reset, so once closed the object reports Closed() for good; a new session
  // needs a new window.
  void Close() override { closed_ = true; }
  void SetEvents(SimplexWindowEvents* events) override { events_ = events; }
  SimplexWindowEvents* Events() const { return events_; }
  Control* ControlNamed(std::string_view name) override;
  bool Closed() const { return closed_; }

 private:
  // Shared by all controls below, hence declared first.
  FocusScope focus_;
  MemoryLabel labelFormula_;
  MemoryTextBox entryX0_, entryXinit_;
  MemoryLabel labelX_, labelError_, labelStep_;
  MemoryButton cmdOk_, cmdCancel_, cmdSave_;
  bool closed_ = false;
  // Not owned; the receiver must stay alive while a caller may still fetch it through Events.
  SimplexWindowEvents* events_ = nullptr;
};

}  // namespace torvane
