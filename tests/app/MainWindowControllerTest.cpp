#include "app/MainWindowController.h"

#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace torvane {
namespace {

class MainWindowControllerTest : public testing::Test, public testing_support::SessionFixture {
 protected:
  MainWindowControllerTest() : SessionFixture(testing_support::kSmallAtomicWeights) {}
};

TEST_F(MainWindowControllerTest, ClickInsertsAReferenceAtTheSelection) {
  session->memories.AddMemory(1, "a", false);
  session->memories.AddMemory(2, "b", false);
  auto& entry = window.entryline();
  entry.SetText("2*");
  entry.SetSelStart(2);
  window.memories().SetListIndex(0);  // the line of M2
  session->controller.memories_Click();
  EXPECT_EQ(entry.Text(), "2*(M2)");
  EXPECT_EQ(entry.SelStart(), 6);

  entry.SetText("1+2");
  entry.SetSelStart(0);
  entry.SetSelLength(3);
  session->controller.memories_Click();
  EXPECT_EQ(entry.Text(), "(M2)");

  window.memories().SetListIndex(-1);
  session->controller.memories_Click();
  EXPECT_EQ(entry.Text(), "(M2)");
}

TEST_F(MainWindowControllerTest, DoubleClickRecallsTheFormulaSelected) {
  session->memories.AddMemory(1, "1+1; 2+2", false);
  session->memories.AddMemory(2, "x\ty", false);
  window.memories().SetListIndex(1);
  session->controller.memories_DblClick();
  EXPECT_EQ(window.entryline().Text(), "1+1; 2+2");
  EXPECT_EQ(window.entryline().SelStart(), 0);
  EXPECT_EQ(window.entryline().SelLength(), 8);
  window.memories().SetListIndex(0);
  session->controller.memories_DblClick();
  EXPECT_EQ(window.entryline().Text(), "x\ty") << "everything after the first Tab";
}

}  // namespace
}  // namespace torvane
