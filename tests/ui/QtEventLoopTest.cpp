/*
 * Runs the shared event-loop contract tests against QtEventLoop, under the prefix Qt.
 */
#include "ui/QtEventLoop.h"

#include "support/EventLoopContract.h"

namespace torvane::testing_support {

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, EventLoopContract, ::testing::Types<QtEventLoop>);

}  // namespace torvane::testing_support
