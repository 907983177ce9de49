#include "engine/ReportEvaluationError.h"

#include <gtest/gtest.h>

#include "support/FakePlatform.h"

namespace torvane {
namespace {

using testing_support::FakePlatform;

TEST(ReportEvaluationError, ShowsTheNamedStep) {
  CalculationState state;
  FakePlatform platform;
  state.ErrorMessage = "Operator * not allowed";
  ReportEvaluationError(state, &platform, "whatever");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Operator * not allowed");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(platform.messages[0].title, "Velquor");
}

TEST(ReportEvaluationError, GenericTextWhenNoStepWasNamed) {
  CalculationState state;
  FakePlatform platform;
  ReportEvaluationError(state, &platform, "unmatched closing parenthesis");
  EXPECT_EQ(state.ErrorMessage, "Can't evaluate this expression: unmatched closing parenthesis");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, state.ErrorMessage);
}

TEST(ReportEvaluationError, QuietModeShowsNothingButKeepsTheText) {
  CalculationState state;
  FakePlatform platform;
  state.QuietMode = true;
  ReportEvaluationError(state, &platform, "overflow");
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(state.ErrorMessage, "Can't evaluate this expression: overflow");
}

class ThrowingPlatform : public FakePlatform {
 public:
  void ShowMessage(std::string_view, MessageIcon, std::string_view) override {
    throw std::runtime_error("display gone");
  }
};

TEST(ReportEvaluationError, NeverFails) {
  CalculationState state;
  ThrowingPlatform platform;
  EXPECT_NO_THROW(ReportEvaluationError(state, &platform, "x"));
  EXPECT_NO_THROW(ReportEvaluationError(state, nullptr, "x"));
}

}  // namespace
}  // namespace torvane
