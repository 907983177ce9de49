/*
 * Checks that five tab stops passed to SetTabStops reach an in-memory list box in the same order.
 */
#include "forms/Controls.h"

#include <gtest/gtest.h>

#include "forms/InMemoryControls.h"

namespace torvane {
namespace {

TEST(SetTabStops, ReachesTheListBox) {
  InMemoryListBox list(nullptr);
  SetTabStops(list, 70, 75, 80, 85, 90);
  EXPECT_EQ(list.CurrentTabStops(), (TabStops{70, 75, 80, 85, 90}));
}

}  // namespace
}  // namespace torvane
