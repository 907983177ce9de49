#pragma once
// The answer page of a calculation request (field CALC, or REACTION: see ReactionAnswer.h): the
// request's decoded fields in, the page out. Every answer is calculated in a fresh state of its
// own, holding only what the request brought (x, the digits, its memories), so no request sees or
// changes another's memories, X or entry line, nor the window's.
//
//   CalculationAnswers answers(calculator, files.programDirectory + "/torvane.ht_");
//   std::string page = answers.Answer(DecodeQueryString("GET /calc?CALC=1%2B1 HTTP/1.1"));
//
// One serves one thread, as its calculator does.

#include <string>

namespace torvane {

class Calculator;
struct CalculatorState;

class CalculationAnswers {
 public:
  CalculationAnswers(Calculator& calculator, std::string answerTemplate)
      : calculator_(calculator), answerTemplate_(std::move(answerTemplate)) {}

  // The page the template makes of the answer's fields, ended by CR LF.
  std::string Answer(const std::string& fields);
  // The answer's fields, each name=value after a list separator, ending with one more.
  std::string AnswerFields(const std::string& fields);
  // Whether decoded fields ask for an answer page: a calculation or a reaction.
  static bool HasAnswer(const std::string& fields);

 private:
  std::string ReactionPart(const std::string& fields, CalculatorState& state);
  std::string MemoryLines(CalculatorState& state, int requestDigits, std::string& vmem);

  Calculator& calculator_;
  std::string answerTemplate_;
};

}  // namespace torvane
