/*
 * Balances one reaction given on the command line, works out amounts where some are given, and
 * prints a tab-separated table. IsReactionCommand decides whether the arguments belong here;
 * RunReactionCommand then reads them and hands the request to Run, which sets up a session with an
 * in-memory window. The table goes to stdout, problems and notes to stderr, and the exit code is 0
 * or 1.
 */
#include "app/ReactionCommand.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Session.h"
#include "chemistry/ReactionBalancer.h"
#include "chemistry/ReactionProblem.h"
#include "chemistry/ReactionTable.h"
#include "chemistry/ReactionText.h"
#include "chemistry/Stoichiometry.h"
#include "config/IniFileStore.h"
#include "config/ProgramFiles.h"
#include "forms/ConsolePlatform.h"
#include "forms/InMemoryMainWindow.h"

namespace torvane {
namespace {

constexpr std::string_view kReactionOption = "--reaction";
constexpr std::string_view kAmountOption = "--amount";

struct ReactionRequest {
  std::string reaction;
  std::vector<std::string> amounts;  // "SPECIES=AMOUNT"
};

class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::string OptionValue(std::string_view name, const std::vector<std::string_view>& arguments,
                        std::size_t& i) {
  const std::string_view argument = arguments[i];
  // The caller has matched the name, so a longer argument has '=' right after it:
  // "--amount=Fe=10g" gives "Fe=10g", and "--amount=" gives an empty value.
  if (argument.size() > name.size()) return std::string(argument.substr(name.size() + 1));
  // Moving i also carries the loop in ReadArguments past the value, which is therefore not read as
  // an option.
  if (++i == arguments.size()) throw UsageError(std::string(name) + " needs a value");
  return std::string(arguments[i]);
}

ReactionRequest ReadArguments(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  ReactionRequest request;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const auto is = [&](std::string_view name) {
      // An argument equal to the name has already matched, so one that only starts with it is
      // longer and the index is in range.
      return argument == name || (argument.starts_with(name) && argument[name.size()] == '=');
    };
    // The reaction is accepted only as the first argument and amounts only after it, so a second
    // --reaction is an unknown argument.
    if (i == 0 && is(kReactionOption)) {
      request.reaction = OptionValue(kReactionOption, arguments, i);
    } else if (i > 0 && is(kAmountOption)) {
      request.amounts.push_back(OptionValue(kAmountOption, arguments, i));
    } else {
      throw UsageError("unknown argument " + std::string(argument));
    }
  }
  return request;
}

// The amount of each species, from the "SPECIES=AMOUNT" texts.
std::vector<std::optional<Amount>> AmountsGiven(const ReactionBalance& balance,
                                                const std::vector<std::string>& texts) {
  // One slot per species, in the balance's order; an empty slot means no amount was given.
  std::vector<std::optional<Amount>> given(balance.species.size());
  for (const std::string& text : texts) {
    // Splits at the first '=': "Fe=10g" gives species Fe and amount "10g".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
      throw UsageError(std::string(kAmountOption) + " takes SPECIES=AMOUNT, as Fe=10g");
    const std::string species = SpeciesFormula(text.substr(0, equals));
    std::size_t j = 0;
    while (j < balance.species.size() && balance.species[j].formula != species)
      ++j;
    if (j == balance.species.size()) {
      // Caught in Run and printed as it stands, whereas a UsageError passes through to
      // RunReactionCommand, which adds the pointer to --help.
      throw ReactionProblem(reaction_text::NotASpecies(species, balance.Text()));
    }
    // A species named twice keeps its last amount.
    given[j] = ReadAmount(text.substr(equals + 1));
  }
  return given;
}

void Print(std::FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

int Run(const ReactionRequest& request) {
  // The database as a calculation reads it: atomic weights, radicals and their option.
  InMemoryMainWindow window;
  ConsolePlatform platform;
  Session session(ProgramFiles::Find(), window, platform);
  const IniOperation operation(session.store);
  session.LoadConfiguration();
  if (const std::string problem = session.DatabaseProblem(); !problem.empty()) {
    // Only reported; the run goes on with what could be loaded.
    Print(stderr, problem);
  }
  session.controller.FillLists();

  const ReactionBalance balance = BalanceReaction(session.calculator.Formulas(), request.reaction);
  if (!balance.Balanced()) {
    Print(stderr, balance.problem);
    return 1;
  }
  std::vector<std::optional<Amount>> given;
  try {
    given = AmountsGiven(balance, request.amounts);
  } catch (const ReactionProblem& problem) {
    Print(stderr, problem.what());
    return 1;
  }
  const Stoichiometry amounts = WorkOutAmounts(balance, given);
  if (!amounts.problem.empty()) {
    Print(stderr, amounts.problem);
    return 1;
  }
  std::vector<std::string> cells;
  // One cell for each species, empty where no amount was given, so that cells and species share
  // their index.
  for (const auto& amount : given)
    cells.push_back(amount ? AmountText(*amount) : "");
  const std::string table =
      TabSeparatedText(balance, TableOf(balance, amounts, cells, !request.amounts.empty()));
  // Written only after every check above has passed, so these failures leave stdout empty. The
  // notes go to stderr to keep them out of a redirected table.
  std::fwrite(table.data(), 1, table.size(), stdout);
  for (const std::string& note : balance.notes)
    Print(stderr, note);
  return 0;
}

}  // namespace

bool IsReactionCommand(int argc, char** argv) {
  // Tests only the beginning, so "--reactions" is taken here too and then refused by ReadArguments
  // as unknown.
  return argc >= 2 && std::string_view(argv[1]).starts_with(kReactionOption);
}

int RunReactionCommand(int argc, char** argv) {
  try {
    return Run(ReadArguments(argc, argv));
  } catch (const UsageError& error) {
    Print(stderr, "torvane: " + error.Text() + " (see torvane --help)");
    return 1;
  }
}

}  // namespace torvane
