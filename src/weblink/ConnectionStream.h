#pragma once
// One connection's bytes as the HTTP library reads and writes them (an httplib::Stream), for one
// request and its answer: the bytes the gate already holds come first, every read waits at most
// the read timeout and all of them end by the read deadline, and the whole answer must be
// written within the write timeout. A failed or late read or write fails the stream, and the
// connection then ends.

#include <httplib.h>

#include <chrono>
#include <string>

namespace torvane {

class ConnectionStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;
  struct Timeouts {
    std::chrono::milliseconds read;
    Clock::time_point readDeadline;
    std::chrono::milliseconds write;
  };

  ConnectionStream(int descriptor, std::string pending, Timeouts timeouts);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return descriptor_; }

  bool Failed() const { return failed_; }
  // What was read beyond the request: the start of the next one.
  std::string TakePending();

 private:
  // Waits for events until the timeout or the deadline, whichever comes first.
  bool WaitFor(short events, std::chrono::milliseconds timeout, Clock::time_point deadline) const;
  // Reads what the socket has; false at its end or on a failure.
  bool Fill();

  int descriptor_;
  std::string buffer_;
  std::size_t consumed_ = 0;
  Timeouts timeouts_;
  Clock::time_point writeDeadline_{};
  bool writing_ = false;
  bool failed_ = false;
};

}  // namespace torvane
