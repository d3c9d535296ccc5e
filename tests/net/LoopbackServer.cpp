#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/app/Application.h"

LoopbackServer::LoopbackServer() {
  // One request per connection: nothing lingers in keep-alive at shutdown.
  server_.set_keep_alive_max_count(1);
  // Counting in the logger covers the routes a test adds as well as those below.
  server_.set_logger(
      [this](const httplib::Request& req, const httplib::Response&) { Count(req.path); });
  server_.Get(R"(/drip(/.*)?)", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/xml", [this](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 240; ++i) {
        if (!sink.write("<", 1)) return false;
        std::unique_lock lock(mutex_);
        // 240 waits of half a second add up to about two minutes. The wait ends early once
        // stopping_ is set, so shutdown need not sit the rest out.
        if (stopped_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; }))
          return false;
      }
      sink.done();
      return true;
    });
  });
  server_.Get(R"(/big(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(10u << 20, 'x'), "text/xml");
  });
  server_.Get(R"(/big-chunked(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/xml", [](size_t offset, httplib::DataSink& sink) {
      static const std::string piece(64u << 10, 'x');
      (void)offset;
      // 160 pieces of 64 KiB make 10 MiB, all sent in one call of the provider.
      for (int i = 0; i < 160; ++i)
        if (!sink.write(piece.data(), piece.size())) return false;
      sink.done();
      return true;
    });
  });
  server_.Get(R"(/to-file(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server_.Get(R"(/loop(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.path);
  });
  server_.Get(R"(/hops/(\d+)(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    // /hops/3 goes to /hops/2, /hops/1 and /hops/0, which is three redirects before the text.
    const int n = std::stoi(req.matches[1]);
    if (n <= 0)
      res.set_content("arrived", "text/plain");
    else
      res.set_redirect("/hops/" + std::to_string(n - 1));
  });
  server_.Get(R"(/status/(\d+)(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("<html>error</html>", "text/html");
  });
  server_.Get(R"(/empty(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("", "text/xml");
  });
  server_.Get(R"(/garbage(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("this is <not a property list", "text/plain");
  });
}

void LoopbackServer::Start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is only heard once the loop runs.
  for (int i = 0; i < 2000 && !server_.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    // The flag changes under the mutex so that a handler between its check and its wait cannot
    // miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Count(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++hits_[path];
}

int LoopbackServer::hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

namespace {
int BindLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname then reports.
  addr.sin_port = 0;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}
}  // namespace

SilentListener::SilentListener() {
  fd_ = BindLoopback(&port_);
  if (fd_ >= 0) listen(fd_, 8);
}

SilentListener::~SilentListener() {
  if (fd_ >= 0) close(fd_);
}

std::string SilentListener::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int ClosedPort() {
  int port = 0;
  int fd = BindLoopback(&port);
  // The port was free a moment ago and this socket never listened on it, so a connection finds
  // nobody there.
  if (fd >= 0) close(fd);
  return port;
}

bool StepUntilReal(Application& app, const std::function<bool()>& done,
                   std::chrono::milliseconds limit, int* frames) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int n = 0;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    app.Step();
    ++n;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // done is asked before the first step, so the count can be 0; it is handed out only on success.
  if (frames) *frames = n;
  return true;
}
