#pragma once
// What an expression about to be evaluated holds that the evaluator would read as a number the
// person did not mean: a decimal comma ("1,5" reads as 1) and a name that is no number ("H2O*2"
// reads H2O as 0). The evaluator's own reading decides what a name is: function names (LOG, LN,
// EXP, SQRT, pH), X, M and the exponent E are operators; a name that begins with a digit is the
// number it begins with ("10g" is 10), as written.
//
//   DecimalCommaIn("1+1,5");            // "1,5"
//   FirstNameThatIsNoNumber("CO2*2");   // the word "CO2" at 0
//   FirstNameThatIsNoNumber("LOG(100)+2X");  // none

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// The first comma that stands where a decimal point was meant (a digit follows it), shown with
// the number around it; nothing when there is none.
std::optional<std::string> DecimalCommaIn(std::string_view expression);

// A word of the expression: a run of letters, digits and points.
struct Word {
  std::size_t position = 0;
  std::size_t length = 0;
};

// The first word that holds a name the evaluator would count as 0; nothing when there is none.
std::optional<Word> FirstNameThatIsNoNumber(std::string_view expression);

}  // namespace torvane
