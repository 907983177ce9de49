/*
 * Reaches the desktop's clipboard by running command-line tools as child processes. The
 * constructor picks the commands from the environment and PATH; Write and Read split the chosen
 * command into words, spawn it with one pipe, move the text through it, close their end and then
 * wait a limited time for the exit. StartDetached shares the word splitting but uses no pipe and
 * leaves the waiting to a background thread.
 */
#include "forms/DesktopClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace torvane {
namespace {

// How long a clipboard tool may take before it is left to itself.
constexpr auto kToolTimeout = std::chrono::seconds(2);

// With PATH "/usr/bin::/bin" this tries /usr/bin, skips the empty entry, then tries /bin. The last
// entry has no colon, so substr takes all the rest and the loop ends there.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string directory(rest.substr(0, colon));
    if (!directory.empty() && ::access((directory + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// A variable set to an empty text counts as missing.
bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Quotes group and are dropped, and may open inside a word: a"b c" "" yields the word ab c and
// then an empty word. There are no escapes, and an unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = '\0';
  for (char c : line) {
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Runs the command with its standard input or output connected to a pipe (the other ends to
// /dev/null) and returns the pid, or -1.
pid_t Spawn(const std::vector<std::string>& words, int* pipeEnd, bool toChild) {
  int pipeFds[2];
  // Close-on-exec leaves the child only the copy that adddup2 makes on its standard stream. A
  // child that also held the writing end of its own input would never see end of file.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int childEnd = toChild ? pipeFds[0] : pipeFds[1];
  posix_spawn_file_actions_adddup2(&actions, childEnd, toChild ? STDIN_FILENO : STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, toChild ? STDOUT_FILENO : STDIN_FILENO, "/dev/null",
                                   toChild ? O_WRONLY : O_RDONLY, 0);
  // A tool that stays in the background must not hold our standard error open.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The pointers refer into words, which must stay unchanged until the spawn call returns.
  std::vector<char*> argv;
  for (const auto& word : words)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(childEnd);
  const int ourEnd = toChild ? pipeFds[1] : pipeFds[0];
  if (error != 0) {
    ::close(ourEnd);
    return -1;
  }
  *pipeEnd = ourEnd;
  return pid;
}

// Sleeps until pid has ended or the timeout has passed, woken by the kernel rather than by
// looking again and again; false where the kernel cannot do that (before Linux 5.3).
bool AwaitEnd(pid_t pid, std::chrono::milliseconds timeout) {
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (handle < 0) return false;
  pollfd ended{handle, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&ended, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  ::close(handle);
  // Also true after a timeout; the caller's waitpid tells whether the process has ended.
  return true;
}

bool WaitBriefly(pid_t pid) {
  int status = 0;
  if (AwaitEnd(pid, kToolTimeout)) {
    // With WNOHANG, waitpid returns 0 for a child still running, so a timeout gives false without
    // blocking.
    return ::waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Without a process handle, the child is checked about every 2 ms until the deadline.
  const auto deadline = std::chrono::steady_clock::now() + kToolTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

DesktopClipboard::DesktopClipboard() {
  if (HasEnvironment("WAYLAND_DISPLAY") && OnPath("wl-copy")) {
    writeCommand_ = "wl-copy";
    // Without wl-paste, writing still works and only CanRead is false.
    if (OnPath("wl-paste")) readCommand_ = "wl-paste --no-newline";
  } else if (HasEnvironment("DISPLAY") && OnPath("xclip")) {
    writeCommand_ = "xclip -selection clipboard -in";
    readCommand_ = "xclip -selection clipboard -out";
  } else if (HasEnvironment("DISPLAY") && OnPath("xsel")) {
    writeCommand_ = "xsel --clipboard --input";
    readCommand_ = "xsel --clipboard --output";
  }
}

bool DesktopClipboard::Write(std::string_view text) const {
  if (!writeCommand_) return false;
  int input = -1;
  const pid_t pid = Spawn(SplitCommandLine(*writeCommand_), &input, true);
  if (pid < 0) return false;
  // Writing to a tool that has already exited raises SIGPIPE, which by default ends this process.
  // While it is ignored, write returns an error instead and the loop stops with written false.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  while (!text.empty()) {
    const ssize_t n = ::write(input, text.data(), text.size());
    if (n <= 0) {
      written = false;
      break;
    }
    // A pipe may accept only part of the text, so the loop goes on with what is left.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(input);
  ::sigaction(SIGPIPE, &previous, nullptr);
  // WaitBriefly stands first so that the child is waited for even when writing failed.
  return WaitBriefly(pid) && written;
}

std::string DesktopClipboard::Read() const {
  if (!readCommand_) return "";
  int output = -1;
  const pid_t pid = Spawn(SplitCommandLine(*readCommand_), &output, false);
  if (pid < 0) return "";
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(output, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(output);
  WaitBriefly(pid);
  return text;
}

void StartDetached(std::string_view commandLine) {
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own separates the program from our controlling terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<char*> argv;
  for (const auto& word : words)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0) {
    // Reap it in the background so that no zombie is left while we run.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace torvane
