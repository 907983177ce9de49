#pragma once
// The calculators of the HTTP workers: a calculation request (/calc) is answered on the thread
// that took it, by a calculator of the pool that no other thread uses meanwhile. Each has its
// own view of the files (checked once per request), its own element table and options, and
// reads the key lists the session published last; nothing of the session's state is touched.
//
//   WorkerCalculators calculators(session, answerTemplate);
//   std::string page = calculators.Answer(DecodeQueryString(raw));  // on any thread

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chemistry/ElementTable.h"
#include "config/ProgramFiles.h"

namespace torvane {

class PublishedKeyLists;
class Session;

class WorkerCalculators {
 public:
  WorkerCalculators(Session& session, std::string answerTemplate);
  ~WorkerCalculators();
  WorkerCalculators(const WorkerCalculators&) = delete;
  WorkerCalculators& operator=(const WorkerCalculators&) = delete;

  // The answer page of a calculation request (decoded fields). Safe from any thread.
  std::string Answer(const std::string& fields);

 private:
  struct Calculator;
  std::unique_ptr<Calculator> Take();
  void Give(std::unique_ptr<Calculator> calculator);

  const ProgramFiles files_;
  const ElementTable elements_;  // as the session read it at its start
  PublishedKeyLists& keys_;
  const std::string answerTemplate_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Calculator>> idle_;
};

}  // namespace torvane
