// The yardstick of the link's load test: a bare cpp-httplib server that answers every GET with
// one fixed page, set up as the link's server is (tcp_nodelay, a pool of 64 threads, keep-alive).
// Usage: torvane_bare_http PORT [KEEP_ALIVE_MAX] (requests per connection; default unlimited, as
// the link's server; the library's own default is 5)

#include <httplib.h>

#include <cstdlib>
#include <limits>
#include <string>

int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 8643;
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(argc > 2 ? std::strtoull(argv[2], nullptr, 10)
                                           : std::numeric_limits<std::size_t>::max());
  const std::string page = "<html><body><p>2*3+1</p>x=7</body></html>\r\n";
  server.Get(".*", [&page](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html; charset=utf-8");
  });
  return server.listen("127.0.0.1", port) ? 0 : 1;
}
