/*
 * Joins a connection gate to a pool of workers and turns each request into response bytes.
 * AnswerAtOnce handles a request on the gate's thread or turns it down; Serve handles one on a
 * worker and hands the connection back to the gate. Both build the request from the connection and
 * finish in Answer, the one place that calls the handler. The pool must exist before the gate
 * starts, and the gate must outlive the workers, because each side calls the other.
 */
#include "weblink/LinkHttpServer.h"

#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "weblink/ConnectionGate.h"
#include "weblink/HttpResponseText.h"
#include "weblink/IncomingRequest.h"
#include "weblink/ListeningSocket.h"
#include "weblink/RefusalPage.h"

namespace torvane {

// Threads that take jobs in the order given; a job in hand is finished at shutdown.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads) {
    for (std::size_t i = 0; i < threads; ++i)
      threads_.emplace_back([this] { Work(); });
  }
  ~WorkerPool() { Shutdown(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    // Notifying after the lock is released lets the woken thread take the mutex at once.
    wake_.notify_one();
  }
  // Runs what is queued, then ends the threads.
  void Shutdown() {
    {
      // Setting the flag under the mutex keeps a worker that has just tested it from falling
      // asleep and missing the wake.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
      // Shutdown may run twice, from Stop and from the destructor; threads already joined are
      // skipped.
      if (thread.joinable()) thread.join();
    }
  }

 private:
  void Work() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // An empty queue here means the pool is stopping. While jobs remain the thread goes on
        // taking them, so shutdown drains the queue.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // The job runs without the lock, so other workers can take jobs meanwhile.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

namespace {

constexpr int kListenBacklog = 1024;
// Descriptors kept for everything but connections: files, pipes, the gate's own.
constexpr rlim_t kReservedDescriptors = 64;

std::size_t ConnectionLimit(std::size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  // A soft limit of 1024 leaves 960 connections; one of 100 is not above 128, so half of it, 50,
  // is used. The result is never more than wanted.
  const rlim_t room = limit.rlim_cur > 2 * kReservedDescriptors
                          ? limit.rlim_cur - kReservedDescriptors
                          : limit.rlim_cur / 2;
  return std::min<std::size_t>(wanted, room);
}

std::size_t AnswerThreads(int configured) {
  if (configured > 0) return static_cast<std::size_t>(configured);
  // hardware_concurrency may return 0 when the count is unknown, hence at least one. Sixteen cores
  // give 8 threads, but a configured 12 is taken as it is.
  const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
  return std::min<std::size_t>(cores, kDefaultAnswerThreads);
}

// Whether the client at the other end has closed or reset the connection.
bool PeerHasGone(int descriptor) {
  // The zero timeout makes this a look, not a wait. POLLRDHUP also reports a client that has shut
  // down only its sending side; POLLHUP and POLLERR are reported without being asked for.
  pollfd watched{descriptor, POLLRDHUP, 0};
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

HttpHeaders SiteHeaders() {
  return {{"X-Content-Type-Options", "nosniff"},
          {"Content-Security-Policy", std::string(kContentSecurityPolicy)},
          {"Referrer-Policy", "no-referrer"}};
}

LinkHttpServer::LinkHttpServer(HttpServerSettings settings, Handler handler,
                               AnswersAtOnce answersAtOnce)
    : settings_(std::move(settings)),
      handler_(std::move(handler)),
      answersAtOnce_(std::move(answersAtOnce)),
      siteHeaders_(SiteHeaders()) {}

LinkHttpServer::~LinkHttpServer() {
  Stop();
}

bool LinkHttpServer::Start() {
  if (gate_) return true;
  const std::optional<ListeningSocket> listening =
      Listen(settings_.address, settings_.port, kListenBacklog);
  if (!listening) return false;
  // At least one worker is made, since a pool without threads would never run a job.
  workers_ = std::make_unique<WorkerPool>(static_cast<std::size_t>(std::max(settings_.threads, 1)));
  GateLimits limits;
  limits.wait = std::chrono::milliseconds(settings_.waitMilliseconds);
  limits.write = std::chrono::milliseconds(settings_.writeTimeoutMilliseconds);
  limits.request.head = settings_.headLimit;
  limits.request.body = settings_.bodyLimit;
  limits.maxConnections = ConnectionLimit(settings_.maxConnections);
  limits.threads = AnswerThreads(settings_.answerThreads);
  gate_ = std::make_unique<ConnectionGate>(
      listening->descriptor, limits, siteHeaders_,
      [this](GateConnection& connection) { return AnswerAtOnce(connection); },
      [this](GateConnection connection) {
        // The job owns the connection while it is queued; mutable lets it move the connection on
        // into Serve.
        workers_->Enqueue(
            [this, connection = std::move(connection)]() mutable { Serve(std::move(connection)); });
      });
  if (!gate_->Start()) {
    // Stop takes down the pool and the gate made above, so Start can be tried again.
    Stop();
    return false;
  }
  port_ = listening->port;
  return true;
}

bool LinkHttpServer::AnswerAtOnce(GateConnection& connection) {
  if (!answersAtOnce_) return false;
  HttpRequest request = RequestOf(connection.arrival.Head(),
                                  connection.arrival.Body(connection.received), connection.peer);
  // The choice needs the decoded path and parameters, so the request is built first; Serve builds
  // it again when it is turned down.
  if (!answersAtOnce_(request)) return false;
  Answer(connection, request);
  return true;
}

void LinkHttpServer::Serve(GateConnection connection) {
  if (stopping_) {
    // Handing the connection back without output lets the queue drain quickly at shutdown, with no
    // handler called.
    connection.output.clear();
    return gate_->Return(std::move(connection));
  }
  HttpRequest request = RequestOf(connection.arrival.Head(),
                                  connection.arrival.Body(connection.received), connection.peer);
  // The number is copied because the callback must not refer to connection, which is moved away
  // below.
  const int descriptor = connection.descriptor;
  request.peerGone = [descriptor] { return PeerHasGone(descriptor); };
  Answer(connection, request);
  gate_->Return(std::move(connection));
}

void LinkHttpServer::Answer(GateConnection& connection, const HttpRequest& request) {
  const RequestHead& head = connection.arrival.Head();
  ResponseFraming framing;
  framing.headRequest = head.method == "HEAD";
  framing.close = !head.keepAlive;
  // The client is told one second less than the server waits, so it should stop reusing the
  // connection before the server closes it: 5000 ms gives 4, and 1500 ms gives 1.
  framing.keepAliveSeconds = std::max(settings_.waitMilliseconds / 1000 - 1, 1);
  HttpReply reply;
  try {
    reply = handler_(request);
  } catch (...) {
    reply = Refusal(500, "The server could not answer this request.\n", request);
    framing.close = true;
  }
  connection.output = ResponseText(reply, siteHeaders_, framing);
  connection.closeAfterOutput = framing.close;
  connection.FinishRequest();
}

std::size_t LinkHttpServer::OpenConnections() const {
  return gate_ ? gate_->OpenConnections() : 0;
}

void LinkHttpServer::Stop() {
  // workers_ marks a server with something to stop: Start makes it first and it is released last,
  // so a second Stop does nothing.
  if (!workers_) return;
  stopping_ = true;
  if (gate_) gate_->Stop();
  // Requests in hand are answered as far as the socket takes it at once; those still queued
  // find the server stopping and end.
  workers_->Shutdown();
  // Only now is no worker left that could call Return on the gate.
  gate_.reset();
  workers_.reset();
  stopping_ = false;
}

}  // namespace torvane
