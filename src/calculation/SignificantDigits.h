#pragma once
// The display precision of results: every result is held as a full double, only its text is cut
// to the chosen number of significant digits, or, with "Digits from Input" on, to the figures
// its input carries (engine/Precision.h; results of exact numbers only keep the setting).

#include <string>
#include <string_view>

namespace torvane {

class SignificantDigits {
 public:
  // The most significant digits a result is shown with.
  static constexpr int kMostDigits = 9;

  int Digits() const { return digits_; }
  // Call BuildSignificantFormat afterwards.
  void SetDigits(int digits) { digits_ = digits; }
  const std::string& Format() const { return format_; }
  // "Digits from Input": results show the significant figures of their input. A "#n" directive
  // still decides for its line.
  bool FromInput() const { return fromInput_; }
  void SetFromInput(bool on) { fromInput_ = on; }

  // Reduces the digits to their remainder modulo 10 and derives the pattern: "" for all digits,
  // else "0." with n - 1 zeros and "E+0" (0.E+0 for one digit, 0.00E+0 for three).
  void BuildSignificantFormat();

  // The text of x under the current setting. All digits: the general text form. Otherwise n
  // significant digits, in fixed point when the decimal exponent e satisfies |e| < n and
  // e >= -2 (so with 4 or more digits 0.001234 still shows as 1.234E-3), else in the form
  // 1.23E+3. Rounding is half away from zero on the value's 15-digit decimal form, so 2.675 shows
  // as 2.68 as on a hand calculator, not 2.67 as its binary value would round.
  std::string FormatSignificant(double x) const { return Format(x, Shown()); }
  // The number of significant digits a result is shown with, 0 for all: Digits() as the
  // pattern holds it.
  int Shown() const { return format_.empty() ? 0 : static_cast<int>(format_.size()) - 4; }
  // The text of x with n significant digits (0 = all), as FormatSignificant describes.
  static std::string Format(double x, int n);
  // The significant digits a text made by Format shows: every digit of its mantissa from the
  // first non-zero one (0.0120 and 1.20E+3 three; 0.00, all zeros, three too), 0 for none.
  static int DigitsShownIn(std::string_view text);

  struct Saved {
    int digits;
    std::string format;
  };
  Saved Save() const { return {digits_, format_}; }
  void Restore(const Saved& saved) {
    digits_ = saved.digits;
    format_ = saved.format;
  }

 private:
  int digits_ = 0;
  std::string format_;
  bool fromInput_ = false;
};

}  // namespace torvane
