/*
 * Answers calculation requests from several threads with a pool of calculators. Answer takes an
 * idle one or builds a new one, points it at the current key lists, computes the page and gives it
 * back. The mutex guards only the idle list, so calculations run side by side, and the pool grows
 * to as many calculators as were busy at once.
 */
#include "app/WorkerCalculators.h"

#include "app/Session.h"
#include "calculation/Calculator.h"
#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/Options.h"
#include "lists/DatabaseLists.h"
#include "simplex/SimplexSolver.h"
#include "weblink/CalculationAnswers.h"

namespace torvane {

// One calculator with everything it reads, for one thread at a time.
struct WorkerCalculators::Calculator {
  Calculator(const ProgramFiles& files, const ElementTable& sharedElements,
             const std::string& answerTemplate)
      : ini(store),
        lists(ini, files),
        elements(sharedElements),
        calculator({ini, files, lists, elements, options, solver}),
        answers(calculator, answerTemplate) {
    ini.SetCurrentIniFile(files.mainIniFile);
  }

  // Members are built in this order, and the later ones hold references to the earlier ones.
  IniFileStore store;
  IniAccess ini;
  DatabaseLists lists;
  ElementTable elements;  // its lookups remember symbols: one for each thread
  Options options;        // the options a program starts with
  SimplexSolver solver{options, nullptr};
  torvane::Calculator calculator;
  CalculationAnswers answers;
};

// The files and elements are copied, but keys_ refers into the session's lists, so the session
// must outlive this object.
WorkerCalculators::WorkerCalculators(Session& session, std::string answerTemplate)
    : files_(session.files),
      elements_(session.elements),
      keys_(session.lists.Published()),
      answerTemplate_(std::move(answerTemplate)) {}

// Defined here because the header only declares Calculator, and destroying the pool needs the
// complete type.
WorkerCalculators::~WorkerCalculators() = default;

std::string WorkerCalculators::Answer(const std::string& fields) {
  std::unique_ptr<Calculator> calculator = Take();
  calculator->lists.Use(keys_.Current());
  std::string page;
  {
    const IniOperation operation(calculator->store);  // each request looks at the files once
    page = calculator->answers.Answer(fields);
  }
  // The operation has ended by now, so the next thread gets a store with none open. If answering
  // throws, the calculator is destroyed instead of returning to the pool.
  Give(std::move(calculator));
  return page;
}

std::unique_ptr<WorkerCalculators::Calculator> WorkerCalculators::Take() {
  {
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Calculator> calculator = std::move(idle_.back());
      idle_.pop_back();
      return calculator;
    }
  }
  return std::make_unique<Calculator>(files_, elements_, answerTemplate_);
}

void WorkerCalculators::Give(std::unique_ptr<Calculator> calculator) {
  const std::lock_guard lock(mutex_);
  idle_.push_back(std::move(calculator));
}

}  // namespace torvane
