#pragma once
// The chemical formula reader: compiles each component of a formula into a string of one-byte
// codes (counts, element markers and parentheses) and sums it to a molar mass, an atom count or
// the share of one element.
//
// Encoded component: bytes 0..150 are count indexes into the count texts (0 and 1 mean 1),
// 151 is "(", 152 is ")", 153 is followed by an atomic number, 255 marks a lone E/e/M/m (the
// text is then no formula).

#include <array>
#include <string>
#include <string_view>

#include "chemistry/ElementTable.h"
#include "chemistry/RadicalNameIndex.h"

namespace torvane {

class FormulaBuffer;
class RadicalDefinitions;
struct Options;

// A molar mass, and whether the text was a formula at all.
struct MassResult {
  double mass = 0;
  bool isFormula = true;
};

class FormulaParser {
 public:
  static constexpr int kCountIndexLimit = 150;
  static constexpr int kFormulaDepthLimit = 50;
  static constexpr char kOpenMarker = static_cast<char>(kCountIndexLimit + 1);
  static constexpr char kCloseMarker = static_cast<char>(kCountIndexLimit + 2);
  static constexpr char kElementMarker = static_cast<char>(kCountIndexLimit + 3);
  static constexpr char kLoneLetterMarker = static_cast<char>(255);
  static constexpr char kComponentSeparator = '\x01';

  FormulaParser(const ElementTable& elements, RadicalDefinitions& radicals, const Options& options)
      : elements_(elements), radicals_(radicals), options_(options) {}

  // Sum over the components of component mass x leading multiplier. A character that cannot
  // stand in a formula (or a lone E, e, M or m) shows the text is no formula: the reading ends
  // there with the total of the components before it.
  MassResult MolarMass(std::string_view formula);

  // 100 x the element's part of the whole, by mass, or by atoms in atom-counting mode. symbol is
  // the two-character symbol ("O ", "Na"); one that is no element has a part of 0.
  double ElementPercent(std::string_view symbol, std::string_view formula);
  // The element's part of which ElementPercent takes the share: its mass in the formula, or its
  // number of atoms in atom-counting mode.
  double ElementPart(std::string_view symbol, std::string_view formula);

  // Gives an element followed by a letter or parenthesis (not a number) its count of 1.
  void InsertUnitCount(std::string& formula, int& position);
  double FormulaMass(std::string_view encoded);
  // Resolves the pending symbol ended by the character at 1-based position: 0 when nothing was
  // pending or it was a lone E/e/M/m, the atomic number of an encoded element, -1 after a radical
  // was expanded (the next character to read is then the "(" of the inserted formula).
  int ResolvePendingSymbol(std::string& formula, int& position);

  bool CountAtomsMode = false;
  std::string PendingSymbol = "  ";
  // The distinct elements of the last molar mass, two characters each, in order of appearance.
  const std::string& FormulaElements() const { return formulaElements_; }

 private:
  // The work of the operations above on the text being encoded, which is edited only near the
  // reading position. The component ends at a separator (separated; the text after it then
  // stays in formula) or with the text.
  std::string EncodeComponent(FormulaBuffer& formula, double& multiplier, double& nextMultiplier,
                              bool& separated);
  void InsertUnitCount(FormulaBuffer& formula, int& position);
  int ResolvePendingSymbol(FormulaBuffer& formula, int& position);
  void ApplyNumberRule(FormulaBuffer& formula, int& i, char c, bool& inNumber);
  int NextCountIndex();
  // PendingSymbol = two blanks (no symbol) or c and a blank, without a string assignment when it
  // already holds two characters: the reader does this for almost every character.
  void SetPendingSymbol(char first, char second);
  // The number at the start of count text index (0 for an empty text).
  double CountValue(unsigned index) const;
  bool ExpandRadical(FormulaBuffer& formula, int& position);
  double ElementLevel(int z) const;
  // The molar mass counting only the atoms of symbol.
  MassResult PartOf(std::string_view symbol, std::string_view formula);

  const ElementTable& elements_;
  RadicalDefinitions& radicals_;
  const Options& options_;

  int pendingNumber_ = 0;
  std::array<std::string, kCountIndexLimit + 1> countTexts_;
  int lastCountIndex_ = 1;
  std::string formulaElements_;
  bool notAFormula_ = false;  // the text read is an expression
  bool explicitDotSeparator_ = false;
  bool dotMayBeSeparator_ = false;
  bool oneElementOnly_ = false;
  int selectedElement_ = 0;
  int radicalExpansions_ = 0;  // in the component being read; bounds self-referring radicals

  RadicalNameIndex radicalNames_;  // of the radical keys last used
};

}  // namespace torvane
