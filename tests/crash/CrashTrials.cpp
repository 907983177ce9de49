// Crash trials of the database files: a writer (CrashWriters.h) runs in a child process and is
// killed with SIGKILL at a random moment of its writing; after every kill the files must be,
// byte for byte, files the writer leaves between two of its writes (never torn, never missing,
// and never one file of a step written without the one written before it), and the next start
// of the program must remove any temporary file the killed write left behind, its generated
// pages' included, without changing the files.
//
//   torvane_crash_trials [--trials N] [--writer NAME]...   (default: 1000 trials of every writer)
//
// Prints per writer the trials, how many kills landed inside a write (a temporary was left), the
// states of its files found (one per write) and every fault; exits 1 on any fault.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/FolderLock.h"
#include "crash/CrashWriters.h"
#include "forms/InMemoryMainWindow.h"
#include "support/FakePlatform.h"

namespace torvane::crash_trials {
namespace {

namespace fs = std::filesystem;

// Steps the child does at most; far more than fit into the time before the kill.
constexpr int kSteps = 200;
// The kill comes at a random moment within this many steps' time after the child is ready.
constexpr double kStepsBeforeKill = 4;

// File name -> content, nullopt when the file is missing.
using Snapshot = std::map<std::string, std::optional<std::string>>;

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A folder of its own, in memory when the machine has one (a kill tests the same either way,
// and the trials run many times faster than with a disk's fsync).
class Folder {
 public:
  Folder() {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "torvane-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const fs::path& Path() const { return path_; }

  void Fill(const Snapshot& files) const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path_))
      fs::remove_all(entry.path(), ignored);
    for (const auto& [name, content] : files) {
      if (content) WriteFile(path_ / name, *content);
    }
  }
  Snapshot Take(const Snapshot& like) const {
    Snapshot taken;
    for (const auto& [name, content] : like)
      taken[name] = ReadFile(path_ / name);
    return taken;
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
      names.insert(entry.path().filename());
    return names;
  }

 private:
  fs::path path_;
};

// A program over a folder: what a start or a writer needs.
struct Program {
  explicit Program(const fs::path& folder)
      : session(ProgramFiles::In(folder.string()), window, platform) {}
  InMemoryMainWindow window;
  testing_support::FakePlatform platform;
  Session session;
};

// What the writer's files hold after each of its writes (index 0: at the start), and how long a
// step takes.
struct Rehearsal {
  std::vector<Snapshot> states;
  double secondsPerStep = 0;
  std::vector<std::string> replacedInOrder;

  void Record(Snapshot snapshot) {
    if (!states.empty() && states.back() == snapshot) return;
    if (!states.empty()) RecordReplacementsBefore(snapshot);
    states.push_back(std::move(snapshot));
  }

 private:
  // A write that replaces several files one by one passes through the states where the first of
  // them are new and the others still old.
  void RecordReplacementsBefore(const Snapshot& next) {
    Snapshot between = states.back();
    for (const std::string& name : replacedInOrder) {
      if (between[name] == next.at(name)) continue;
      between[name] = next.at(name);
      if (between != next) states.push_back(between);
    }
  }
};

Rehearsal Rehearse(const CrashWriter& writer, const Folder& folder) {
  Snapshot start;
  for (const auto& [name, content] : writer.startFiles)
    start[name] = content;
  folder.Fill(start);
  Rehearsal rehearsal;
  rehearsal.replacedInOrder = writer.replacedInOrder;
  rehearsal.Record(start);
  Program program(folder.Path());
  // Every write of the INI access, so that the files between two writes of one step are known;
  // a step of other writes (a copy) is one write.
  program.session.ini.SetWriteObserver([&] { rehearsal.Record(folder.Take(start)); });
  const Steps steps = writer.start(program.session);
  const auto begin = std::chrono::steady_clock::now();
  for (int k = 1; k <= kSteps; ++k) {
    steps(k);
    rehearsal.Record(folder.Take(start));
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
  rehearsal.secondsPerStep = spent.count() / kSteps;
  return rehearsal;
}

// The child: a program over the folder that writes step after step until it is killed.
[[noreturn]] void WriteUntilKilled(const CrashWriter& writer, const fs::path& folder, int ready) {
  Program program(folder);
  const Steps steps = writer.start(program.session);
  const char byte = 'r';
  if (::write(ready, &byte, 1) != 1) ::_exit(3);
  for (int k = 1; k <= kSteps; ++k)
    steps(k);
  for (;;)
    ::pause();
}

struct Summary {
  int trials = 0;
  int insideWrite = 0;  // a temporary was left: the kill landed between its creation and rename
  int lastStateSeen = 0;
  std::size_t states = 0;
  std::map<int, int> statesFound;  // states whose files were found -> trials
  std::vector<std::string> faults;
};

class Trials {
 public:
  Trials(const CrashWriter& writer, const Folder& folder, unsigned seed)
      : writer_(writer), folder_(folder), random_(seed), rehearsal_(Rehearse(writer, folder)) {}

  void Run(int trials, Summary& summary) {
    // The start of the program, once per trial, in one session as one program would start again.
    folder_.Fill(rehearsal_.states[0]);
    summary.states = rehearsal_.states.size();
    Program starter(folder_.Path());
    for (int i = 0; i < trials && summary.faults.size() < 10; ++i)
      RunOne(starter, summary);
  }

 private:
  void RunOne(Program& starter, Summary& summary) {
    folder_.Fill(rehearsal_.states[0]);
    int ready[2];
    if (::pipe(ready) != 0) std::exit(2);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      WriteUntilKilled(writer_, folder_.Path(), ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool childReady = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    std::uniform_real_distribution<double> moment(0, kStepsBeforeKill * rehearsal_.secondsPerStep);
    if (childReady) std::this_thread::sleep_for(std::chrono::duration<double>(moment(random_)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ++summary.trials;
    if (!childReady) summary.faults.push_back("the writer died before it was ready");
    CheckAfterKill(summary);
    CheckStart(starter, summary);
  }

  // The writers' lock file (FolderLock) is one of every writer's.
  bool IsByproduct(const std::string& entry) const {
    return entry == FolderLock::kFileName ||
           std::find(writer_.byproducts.begin(), writer_.byproducts.end(), entry) !=
               writer_.byproducts.end();
  }

  // The files are those the writer leaves between two of its writes; anything else in the folder
  // is one of their temporaries or a byproduct (or its temporary).
  void CheckAfterKill(Summary& summary) {
    const Snapshot now = folder_.Take(rehearsal_.states[0]);
    int state = -1;
    for (int k = 0; k < static_cast<int>(rehearsal_.states.size()) && state < 0; ++k) {
      if (rehearsal_.states[static_cast<std::size_t>(k)] == now) state = k;
    }
    if (state < 0) {
      for (const auto& [name, content] : now) {
        summary.faults.push_back(name + (content ? " holds " + std::to_string(content->size()) +
                                                       " bytes that no write left"
                                                 : " is missing"));
      }
      return;
    }
    ++summary.statesFound[state];
    summary.lastStateSeen = std::max(summary.lastStateSeen, state);
    bool temporary = false;
    for (const std::string& entry : folder_.Entries()) {
      if (now.count(entry) != 0 || IsByproduct(entry)) continue;
      const bool ofAFile = std::any_of(now.begin(), now.end(), [&](const auto& file) {
        return entry.rfind(file.first + ".tmp-", 0) == 0;
      });
      const bool ofAByproduct = std::any_of(
          writer_.byproducts.begin(), writer_.byproducts.end(),
          [&](const std::string& byproduct) { return entry.rfind(byproduct + ".tmp", 0) == 0; });
      if (!ofAFile && !ofAByproduct) summary.faults.push_back("a stranger in the folder: " + entry);
      temporary = temporary || ofAFile;
    }
    summary.insideWrite += temporary;
  }

  // A start removes the temporaries and changes no file.
  void CheckStart(Program& starter, Summary& summary) {
    const Snapshot before = folder_.Take(rehearsal_.states[0]);
    starter.session.Start("");
    if (folder_.Take(before) != before) summary.faults.push_back("the start changed a file");
    for (const std::string& entry : folder_.Entries()) {
      if (before.count(entry) == 0 && !IsByproduct(entry)) {
        summary.faults.push_back("left after the start: " + entry);
      }
    }
  }

  const CrashWriter& writer_;
  const Folder& folder_;
  std::mt19937 random_;
  Rehearsal rehearsal_;
};

int Main(int argc, char** argv) {
  int trials = 1000;
  std::set<std::string> chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--trials" && i + 1 < argc) {
      trials = std::atoi(argv[++i]);
    } else if (argument == "--writer" && i + 1 < argc) {
      chosen.insert(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--trials N] [--writer NAME]...\n", argv[0]);
      return 2;
    }
  }
  bool failed = false;
  unsigned seed = 1;
  std::set<std::string> unknown = chosen;
  for (const CrashWriter& writer : CrashWriters()) {
    ++seed;
    if (!chosen.empty() && chosen.count(writer.name) == 0) continue;
    unknown.erase(writer.name);
    const Folder folder;
    Trials run(writer, folder, seed);
    Summary summary;
    const auto begin = std::chrono::steady_clock::now();
    run.Run(trials, summary);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    std::printf(
        "%-13s %d trials in %.1f s: %d killed inside a write, files found in %zu of the %zu "
        "states (up to state %d), %zu faults\n",
        writer.name.c_str(), summary.trials, spent.count(), summary.insideWrite,
        summary.statesFound.size(), summary.states, summary.lastStateSeen, summary.faults.size());
    for (const std::string& fault : summary.faults)
      std::printf("  %s\n", fault.c_str());
    failed = failed || !summary.faults.empty() || summary.trials < trials;
  }
  for (const std::string& name : unknown) {
    std::fprintf(stderr, "no writer called %s\n", name.c_str());
    failed = true;
  }
  return failed ? 1 : 0;
}

}  // namespace
}  // namespace torvane::crash_trials

int main(int argc, char** argv) {
  return torvane::crash_trials::Main(argc, argv);
}
