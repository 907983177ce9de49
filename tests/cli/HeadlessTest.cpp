// The interactive modes without a display: torvane hands them to the headless program, which
// serves the request link until SIGTERM or SIGINT ends it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

class HeadlessTest : public testing::Test {
 protected:
  void WriteHome(int port) {
    home.Write("TORVANE.INI", "[Options]\nLink Port=" + std::to_string(port) +
                                  "\nLink Timer Interval=0\n[AtomicWeights]\nH=1.008\nO=15.999\n");
    home.Write("torvane.ht_", "<p>%%scalc%%</p>x=%%x%%");
  }

  // Starts torvane with no display and standard input not a terminal.
  void Spawn(const std::vector<std::string>& arguments) {
    pid = testing_support::SpawnProgram(
        TORVANE_EXECUTABLE, arguments,
        {"TORVANE_HOME=" + home.Path(), "PATH=/usr/bin:/bin", "TORVANE_HEADLESS=1"},
        home.File("out"), home.File("err"));
    ASSERT_GT(pid, 0);
  }

  // The port the program says it serves on; 0 when it has not said so within 20 s.
  int ServedPort() {
    const std::regex serving("serving the request link at http://127\\.0\\.0\\.1:([0-9]+)/");
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms)) {
      std::smatch match;
      const std::string err = home.Read("err");
      if (std::regex_search(err, match, serving)) return std::stoi(match[1]);
    }
    return 0;
  }

  // The exit status, -1 when the program did not exit normally within 20 s.
  int Wait() {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms)) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -1;
  }

  ~HeadlessTest() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  testing_support::TempDirectory home;
  pid_t pid = -1;
};

TEST_F(HeadlessTest, ServesTheLinkUntilASignalEndsIt) {
  for (int signal : {SIGTERM, SIGINT}) {
    WriteHome(0);
    Spawn({"DDE"});
    const int port = ServedPort();
    ASSERT_GT(port, 0) << home.Read("err");
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/calc?CALC=6*7");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "<p>6*7</p>x=42\r\n\r\n");
    ::kill(pid, signal);
    EXPECT_EQ(Wait(), 0) << "ends cleanly on signal " << signal;
  }
}

// Nobody would see the program QUICKURL opens: without a display it is never started, not even
// for "HTML", which writes the pages all the same.
TEST_F(HeadlessTest, StartsNoQuickUrlProgram) {
  WriteHome(0);
  home.Write("TORVANE.INI", "[Options]\nQUICKURL=/usr/bin/touch " + home.File("started") + "\n" +
                                home.Read("TORVANE.INI").substr(10));
  home.Write("torvane1.ht_", "<index>%%refs%%</index>");
  Spawn({"HTML"});
  ASSERT_GT(ServedPort(), 0) << home.Read("err");
  ::kill(pid, SIGTERM);
  EXPECT_EQ(Wait(), 0);
  EXPECT_THAT(home.Read("torvane1.htm"), HasSubstr("<index>"));
  EXPECT_FALSE(std::filesystem::exists(home.File("started")));
}

TEST_F(HeadlessTest, WithoutItsPortAndATerminalItSaysSoAndEnds) {
  // Hold a port so the program cannot listen there.
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  WriteHome(port);
  Spawn({});
  EXPECT_EQ(Wait(), 1);
  EXPECT_THAT(home.Read("err"),
              HasSubstr("the request link cannot listen on 127.0.0.1:" + std::to_string(port)));
  ::close(holder);
}

TEST_F(HeadlessTest, ACalculationStillRunsOnceInTorvaneItself) {
  WriteHome(0);
  Spawn({"H2O"});
  EXPECT_EQ(Wait(), 0);
  EXPECT_EQ(home.Read("out"), "M1: 18.015\tMW(H2O)\n");
  EXPECT_EQ(home.Read("err"), "");
}

}  // namespace
}  // namespace torvane
