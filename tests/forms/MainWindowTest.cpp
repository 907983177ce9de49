#include <gtest/gtest.h>

#include "forms/MainWindowLayout.h"
#include "forms/MemoryMainWindow.h"
#include "forms/MemorySimplexWindow.h"
#include "forms/SimplexWindowLayout.h"
#include "support/LayoutCheck.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing_support::ExpectViewMatchesLayout;

TEST(MainWindow, DesignStateAtStart) {
  MemoryMainWindow window;
  const int found = ExpectViewMatchesLayout(
      main_window::kControls, [&](std::string_view name) { return window.ControlNamed(name); });
  EXPECT_EQ(found, 12) << "every control but the link labels and the timer";
  EXPECT_TRUE(window.entryline().HasFocus()) << "first in the tab order";
  EXPECT_EQ(window.Caption(), main_window::kDesignCaption);
  for (const auto& item : main_window::kOptionItems) {
    MenuItem& option = item.name == "optQuick"      ? window.optQuick()
                       : item.name == "optCodes"    ? window.optCodes()
                       : item.name == "optRadicals" ? window.optRadicals()
                                                    : window.optInputDigits();
    EXPECT_EQ(option.Checked(), item.checkedAtStart) << item.name;
    EXPECT_EQ(option.Caption(), item.caption) << item.name;
  }
}

TEST(MainWindow, AfterTheFirstResultTheResultLabelsShow) {
  testing_support::SessionFixture fixture(testing_support::kSmallAtomicWeights);
  fixture.Run("1+1");
  for (const char* name : {"LblX", "txtX", "lblE", "txtE", "lblClip"}) {
    EXPECT_TRUE(fixture.window.ControlNamed(name)->Visible()) << name;
  }
  EXPECT_EQ(fixture.window.lblClip().Caption(), "Clipboard now: 2");
}

TEST(SimplexWindowDesign, DesignStateAtStart) {
  MemorySimplexWindow window;
  const int found = ExpectViewMatchesLayout(
      simplex_window::kControls, [&](std::string_view name) { return window.ControlNamed(name); });
  EXPECT_EQ(found, 9) << "every control but the frame and its two prompts";
  EXPECT_TRUE(window.entry_x0().HasFocus()) << "first in the tab order";
}

}  // namespace
}  // namespace torvane
