#include <gtest/gtest.h>

#include "forms/MainWindowLayout.h"
#include "forms/MemoryMainWindow.h"
#include "forms/MemorySimplexWindow.h"
#include "forms/SimplexWindowLayout.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

TEST(MainWindow, DesignStateAtStart) {
  MemoryMainWindow window;
  const Control* shown[] = {&window.Label1(), &window.entryline(), &window.Calculate(),
                            &window.Label2(), &window.memories()};
  const Control* hidden[] = {&window.lstKey(), &window.LblX(), &window.txtX(), &window.lblE(),
                             &window.txtE(), &window.lblClip(), &window.lstLink()};
  for (const Control* control : shown) EXPECT_TRUE(control->Visible());
  for (const Control* control : hidden) EXPECT_FALSE(control->Visible());
  EXPECT_TRUE(window.entryline().HasFocus());
  EXPECT_EQ(window.Caption(), " Nerrith");
  EXPECT_EQ(window.Calculate().Caption(), "Calculate");
  EXPECT_EQ(window.txtX().Caption(), "txtX");
  EXPECT_EQ(window.txtE().Caption(), "txtX");
  EXPECT_EQ(window.lblClip().Caption(), "Clipboard:");
  EXPECT_EQ(window.Label2().Caption(),
            "Left-click on a memory line to retrieve value; double click for formula");
  EXPECT_TRUE(window.optQuick().Checked());
  EXPECT_TRUE(window.optCodes().Checked());
  EXPECT_FALSE(window.optRadicals().Checked());
}

TEST(MainWindow, AfterTheFirstResultTheResultLabelsShow) {
  testing_support::SessionFixture fixture(testing_support::kSmallAtomicWeights);
  fixture.Run("1+1");
  for (const Control* control : {static_cast<const Control*>(&fixture.window.LblX()),
                                 static_cast<const Control*>(&fixture.window.txtX()),
                                 static_cast<const Control*>(&fixture.window.lblE()),
                                 static_cast<const Control*>(&fixture.window.txtE()),
                                 static_cast<const Control*>(&fixture.window.lblClip())}) {
    EXPECT_TRUE(control->Visible());
  }
  EXPECT_EQ(fixture.window.lblClip().Caption(), "Clipboard now: 2");
}

TEST(SimplexWindowDesign, Captions) {
  MemorySimplexWindow window;
  EXPECT_EQ(window.cmd_ok().Caption(), "OK");
  EXPECT_EQ(window.cmd_cancel().Caption(), "Cancel");
  EXPECT_EQ(window.cmd_save().Caption(), "Save");
  EXPECT_EQ(simplex_window::kCaption, "Simplex Calculation");
  EXPECT_TRUE(window.entry_x0().HasFocus());
}

}  // namespace
}  // namespace torvane
