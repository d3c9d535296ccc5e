// The game's downloads against servers that misbehave on purpose, reached the way a
// player's game reaches its own: through the download base, here from
// $BRASQUELL_DOWNLOAD_BASE. Every fault ends with the frame loop running and the
// cached patch in force and on disk, byte for byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "RemoteServicesTestSupport.h"
#include "platform/io/FileOps.h"
#include "platform/io/Log.h"

namespace {

// Sends raw bytes on 127.0.0.1: the request is read, then `answer` writes through
// `send` (false once the client has gone or the server stops). At most a few
// connections, each for at most a few seconds.
class RawServer {
 public:
  using Send = std::function<bool(std::string_view)>;
  explicit RawServer(std::function<void(const Send&)> answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int connections() const { return connections_; }

 private:
  static constexpr int kMaxConnections = 4;
  static constexpr auto kMaxAnswer = std::chrono::seconds(8);

  void Serve() {
    while (!stop_ && connections_ < kMaxConnections) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++connections_;
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 1000) <= 0) break;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      const auto until = std::chrono::steady_clock::now() + kMaxAnswer;
      answer_([&](std::string_view bytes) {
        if (stop_ || std::chrono::steady_clock::now() > until) return false;
        while (!bytes.empty()) {
          if (stop_ || std::chrono::steady_clock::now() > until) return false;
          pollfd q{c, POLLOUT, 0};
          if (::poll(&q, 1, 50) <= 0) continue;
          const ssize_t n = ::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL);
          if (n <= 0) return false;
          bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
      });
      ::close(c);
    }
  }

  std::function<void(const Send&)> answer_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
};

std::string Head(const std::string& extra) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n" + extra + "\r\n";
}

// A property list of `bytes` or a little more, valid from start to end.
void HugeDocument(const RawServer::Send& send, size_t bytes) {
  const std::string open = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";
  const std::string close = "</dict>\n</plist>\n";
  const std::string entry = "<key>k0000000</key><integer>1</integer>\n";
  const size_t count = bytes / entry.size() + 1;
  if (!send(Head("Content-Length: " +
                 std::to_string(open.size() + count * entry.size() + close.size()) + "\r\n") +
            open))
    return;
  std::string block;
  for (size_t i = 0; i < count; ++i) {
    std::string e = entry;
    const std::string n = std::to_string(i);
    e.replace(13 - n.size(), n.size(), n);
    block += e;
    if (block.size() > 65536 || i + 1 == count) {
      if (!send(block)) return;
      block.clear();
    }
  }
  send(close);
}

// Arrays nested far deeper than any reader should follow, inside the size limit.
void DeepNesting(const RawServer::Send& send) {
  constexpr int kDepth = 60000;
  std::string body = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict><key>Global</key>";
  for (int i = 0; i < kDepth; ++i) body += "<array>";
  for (int i = 0; i < kDepth; ++i) body += "</array>";
  body += "</dict>\n</plist>\n";
  send(Head("Content-Length: " + std::to_string(body.size()) + "\r\n") + body);
}

// 64 KiB on the wire that inflate to 64 MiB.
std::string GzipBomb() {
  static const std::string bomb = [] {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);  // gzip wrapper
    std::string zeros(1 << 20, '\0'), out;
    char buf[1 << 16];
    for (int i = 0; i < 64; ++i) {
      z.next_in = reinterpret_cast<Bytef*>(zeros.data());
      z.avail_in = static_cast<uInt>(zeros.size());
      const int flush = i == 63 ? Z_FINISH : Z_NO_FLUSH;
      do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        deflate(&z, flush);
        out.append(buf, sizeof buf - z.avail_out);
      } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
  }();
  return bomb;
}

class HostileDownload : public RemoteServicesTest {
 protected:
  void TearDown() override {
    ::unsetenv(RemoteDownload::kBaseVariable);
    RemoteServicesTest::TearDown();
  }
  // A fresh start of the services with the downloads pointed at `base`.
  void Restart(const std::string& base) {
    app.reset();
    ResetServices();
    app = std::make_unique<Application>();
    UseConfiguration(RemoteTestConfiguration(NorvellaneBuildTarget::Linux));
    ::setenv(RemoteDownload::kBaseVariable, base.c_str(), 1);
  }
};

}  // namespace

TEST_F(HostileDownload, TheEnvironmentPointsTheDownloadsElsewhere) {
  Serve(PlistDocument("<key>Global</key><dict><key>LatestVersion_Linux</key><string>2.0</string>"
                      "</dict>\n"),
        PlistDocument(""));
  RemoteDownload::SetBaseAddressForTests(std::nullopt);
  Restart(server.Url("/base") + "/");
  Patch* patch = Patch::Instance();
  ASSERT_TRUE(StepUntil([&] { return !patch->isDownloading(); }));
  EXPECT_TRUE(patch->hasDownloaded());
  EXPECT_EQ(patch->plist().getString("Global/LatestVersion_Linux"), "2.0");
  EXPECT_EQ(server.hits("/base/patch_v1.plist"), 1);

  // Only web addresses: anything else leaves the configured base (none in this test).
  for (const char* bad : {"file:///etc", "ftp://127.0.0.1/base", "127.0.0.1/base"}) {
    SCOPED_TRACE(bad);
    Restart(bad);
    LogCapture log;
    Patch* p = Patch::Instance();
    EXPECT_FALSE(p->isDownloading());
    EXPECT_TRUE(log.Contains("RemoteDownload: BRASQUELL_DOWNLOAD_BASE is not an http or https"));
  }
  EXPECT_EQ(server.hits("/base/patch_v1.plist"), 1);
}

TEST_F(HostileDownload, MisbehavingServersLeaveTheCachedPatchInForce) {
  struct Case {
    const char* name;
    bool slow;  // keeps the client waiting for a second or more
    std::function<void(const RawServer::Send&)> answer;
  };
  const Case cases[] = {
      {"never answers", true,
       [](const RawServer::Send& send) {
         while (send("")) std::this_thread::sleep_for(std::chrono::milliseconds(50));
       }},
      {"drips the status line", true,
       [](const RawServer::Send& send) {
         for (char c : std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) {
           if (!send(std::string(1, c))) return;
           std::this_thread::sleep_for(std::chrono::milliseconds(400));
         }
       }},
      {"huge valid document", false,
       [](const RawServer::Send& send) { HugeDocument(send, 10u << 20); }},
      {"deep nesting", false, DeepNesting},
      {"gzip bomb", false,
       [](const RawServer::Send& send) {
         const std::string& bomb = GzipBomb();
         send(Head("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) +
                   "\r\n") +
              bomb);
       }},
      {"header flood", false,
       [](const RawServer::Send& send) {
         if (!send("HTTP/1.1 200 OK\r\n")) return;
         const std::string line = "X-Flood: " + std::string(1000, 'a') + "\r\n";
         std::string block;
         for (int i = 0; i < 64; ++i) block += line;
         for (int i = 0; i < 1000 && send(block); ++i) {
         }
       }},
  };
  WriteCache(PlistDocument(
      "<key>Global</key><dict><key>LatestVersion_Linux</key><string>0.9</string></dict>\n"));
  const auto cacheBytes = Files::ReadAll(CachePath());
  ASSERT_TRUE(cacheBytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer hostile(c.answer);
    Restart(hostile.Url() + "/base");
    LogCapture log;
    Patch* patch = Patch::Instance();
    EXPECT_EQ(patch->plist().getString("Global/LatestVersion_Linux"), "0.9");
    // Frames do not wait for the network: a few go by long before a slow server's
    // first byte would be due.
    app->StepFrames(3);
    if (c.slow) {
      EXPECT_TRUE(patch->isDownloading());
    }
    ASSERT_TRUE(StepUntil([&] { return !patch->isDownloading(); }));
    EXPECT_GE(hostile.connections(), 1);
    EXPECT_TRUE(log.Contains("Patch: Failed to download patch, ")) << c.name;
    EXPECT_FALSE(patch->hasDownloaded());
    EXPECT_EQ(patch->plist().getString("Global/LatestVersion_Linux"), "0.9");
    EXPECT_EQ(Files::ReadAll(CachePath()), cacheBytes);
    app->StepFrames(3);
  }
}
