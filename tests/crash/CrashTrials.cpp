// Crash trials of the database files: a writer (CrashWriters.h) runs in a child process and is
// killed with SIGKILL at a random moment of its writing; after every kill each file must be,
// byte for byte, one of the whole files the writer can leave (the one before a write or the one
// after it: never torn, never missing), and the next start of the program must remove any
// temporary file the killed write left behind, without changing the files.
//
//   torvane_crash_trials [--trials N] [--writer NAME]...   (default: 1000 trials of every writer)
//
// Prints per writer the trials, how many kills landed inside a write (a temporary was left), the
// steps the writer had done, and every fault; exits 1 on any fault.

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

#include "crash/CrashWriters.h"
#include "forms/MemoryMainWindow.h"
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
  MemoryMainWindow window;
  testing_support::FakePlatform platform;
  Session session;
};

// What the writer's files hold after each of its steps (index 0: at the start), and how long a
// step takes.
struct Rehearsal {
  std::vector<Snapshot> steps;
  double secondsPerStep = 0;
};

Rehearsal Rehearse(const CrashWriter& writer, const Folder& folder) {
  Snapshot start;
  for (const auto& [name, content] : writer.startFiles)
    start[name] = content;
  folder.Fill(start);
  Rehearsal rehearsal;
  rehearsal.steps.push_back(start);
  Program program(folder.Path());
  const auto begin = std::chrono::steady_clock::now();
  for (int k = 1; k <= kSteps; ++k) {
    writer.step(program.session, k);
    rehearsal.steps.push_back(folder.Take(start));
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
  rehearsal.secondsPerStep = spent.count() / kSteps;
  return rehearsal;
}

// The child: a program over the folder that writes step after step until it is killed.
[[noreturn]] void WriteUntilKilled(const CrashWriter& writer, const fs::path& folder, int ready) {
  Program program(folder);
  const char byte = 'r';
  if (::write(ready, &byte, 1) != 1) ::_exit(3);
  for (int k = 1; k <= kSteps; ++k)
    writer.step(program.session, k);
  for (;;)
    ::pause();
}

struct Summary {
  int trials = 0;
  int insideWrite = 0;  // a temporary was left: the kill landed between its creation and rename
  int lastStepSeen = 0;
  std::map<int, int> stepsDone;  // steps whose whole file was found -> trials
  std::vector<std::string> faults;
};

class Trials {
 public:
  Trials(const CrashWriter& writer, const Folder& folder, unsigned seed)
      : writer_(writer), folder_(folder), random_(seed), rehearsal_(Rehearse(writer, folder)) {}

  void Run(int trials, Summary& summary) {
    // The start of the program, once per trial, in one session as one program would start again.
    folder_.Fill(rehearsal_.steps[0]);
    Program starter(folder_.Path());
    for (int i = 0; i < trials && summary.faults.size() < 10; ++i)
      RunOne(starter, summary);
  }

 private:
  void RunOne(Program& starter, Summary& summary) {
    folder_.Fill(rehearsal_.steps[0]);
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

  // Every file is one the writer leaves after some step; anything else in the folder is one of
  // its temporaries.
  void CheckAfterKill(Summary& summary) {
    const Snapshot now = folder_.Take(rehearsal_.steps[0]);
    int step = -1;
    for (int k = 0; k < static_cast<int>(rehearsal_.steps.size()) && step < 0; ++k) {
      if (rehearsal_.steps[static_cast<std::size_t>(k)] == now) step = k;
    }
    if (step < 0) {
      for (const auto& [name, content] : now) {
        summary.faults.push_back(name + (content ? " holds " + std::to_string(content->size()) +
                                                       " bytes that no write left"
                                                 : " is missing"));
      }
      return;
    }
    ++summary.stepsDone[step];
    summary.lastStepSeen = std::max(summary.lastStepSeen, step);
    bool temporary = false;
    for (const std::string& entry : folder_.Entries()) {
      if (now.count(entry) != 0) continue;
      const bool ofAFile = std::any_of(now.begin(), now.end(), [&](const auto& file) {
        return entry.rfind(file.first + ".tmp-", 0) == 0;
      });
      if (!ofAFile) summary.faults.push_back("a stranger in the folder: " + entry);
      temporary = temporary || ofAFile;
    }
    summary.insideWrite += temporary;
  }

  // A start removes the temporaries and changes no file.
  void CheckStart(Program& starter, Summary& summary) {
    const Snapshot before = folder_.Take(rehearsal_.steps[0]);
    starter.session.Form_Load("");
    if (folder_.Take(before) != before) summary.faults.push_back("the start changed a file");
    for (const std::string& entry : folder_.Entries()) {
      if (before.count(entry) == 0) summary.faults.push_back("left after the start: " + entry);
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
        "%-13s %d trials in %.1f s: %d killed inside a write, files of steps 0 to %d, %zu faults\n",
        writer.name.c_str(), summary.trials, spent.count(), summary.insideWrite,
        summary.lastStepSeen, summary.faults.size());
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
