#pragma once
// The reaction part of a calculation request's answer: the reaction balanced, with the
// stoichiometry table of the amounts the request gives, as fields of the answer template.
//
// Request fields (decoded): "REACTION" the reaction as typed; "AMOUNT:" species the amount of
// that species ("AMOUNT:Fe=10 g"), so an amount stays with its species when the reaction is
// edited; "BALANCE" (any value) asks for the reaction alone; "KEEP" names the species whose moles
// and grams become memories. A request with REACTION and BALANCE or KEEP calculates no CALC.
//
// Answer fields: sreaction (the reaction as sent), reaction (balanced), rnote (the balancer's
// notes), rerr (why it cannot be balanced, or why the amounts cannot be worked out), rtable (the
// table, its amount cells inputs of the form), rlimit (the limiting reactant), rtsv (the table
// as tab-separated text, for the clipboard) and rkept (which results became memories). Every
// text of the request or of a formula is escaped for the place it lands in.
//
//   ReactionAnswer answer = AnswerReaction(calculator.Formulas(), fields);
//   // answer.fields: each name=value after a list separator; answer.memories: what KEEP keeps

#include <string>
#include <string_view>
#include <vector>

#include "chemistry/ReactionWorksheet.h"

namespace torvane {

class FormulaParser;

struct ReactionAnswer {
  std::string fields;
  std::vector<ReactionMemory> memories;  // moles, then grams; the grams become X
};

// Whether the request names a reaction (a REACTION field, even an empty one).
bool AsksForReaction(std::string_view fields);
// Whether the request asks for the reaction alone (REACTION with BALANCE or KEEP): its CALC is
// not calculated.
bool AsksForReactionOnly(std::string_view fields);

ReactionAnswer AnswerReaction(FormulaParser& parser, std::string_view fields);

}  // namespace torvane
