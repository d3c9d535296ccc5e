/*
 * Checks an HTTP client against small servers that run inside the test process, so no outside
 * network is needed. Some tests go through the frame loop, where a component's coroutine starts a
 * request and waits across frames; others poll a client of their own until the request is done.
 * The faults cover refused and silent connections, stalled and oversized bodies, error statuses,
 * and redirects that are too many or lead to a scheme not allowed. Real time runs throughout, so
 * the waits for a request are bounded and the limits are chosen to suit the case.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "LoopbackServer.h"
#include "platform/app/Application.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpService.h"
#include "platform/scene/World.h"
#include "platform/time/Routine.h"

using namespace std::chrono_literals;

namespace {
// Short limits so that every fault ends quickly.
HttpOptions TestOptions() {
  HttpOptions o;
  o.connectTimeoutMs = 1000;
  o.totalTimeoutMs = 3000;
  // /drip delivers two bytes a second, far below 64, so one second of it is enough to give up.
  o.lowSpeedBytesPerSecond = 64;
  o.lowSpeedSeconds = 1;
  return o;
}

// Faults that end fast on their own get generous limits, so that a machine
// busy with other tests cannot turn them into timeouts.
HttpOptions PatientOptions() {
  HttpOptions o;
  o.connectTimeoutMs = 5000;
  o.totalTimeoutMs = 20000;
  o.lowSpeedBytesPerSecond = 64;
  o.lowSpeedSeconds = 10;
  return o;
}

// Runs one request the way a game object would: Start launches the coroutine, the test polls
// finished and then reads result. The tests set url and options right after adding the component,
// before the first step.
class Fetcher : public Component {
 public:
  std::string url;
  HttpOptions options = TestOptions();
  bool finished = false;
  long frameSeen = -1;
  HttpRequest::Result result;
  Routine Run() {
    // req stays in the coroutine while it waits; letting the handle go would abandon the transfer.
    auto req = HttpService::Fetch(url, options);
    // GCC 12 may destroy a lambda temporary of a co_await expression twice:
    // capture only a plain pointer.
    const HttpRequest* r = req.get();
    co_await waitUntil([r] { return r->done(); });
    result = req->result();
    finished = true;
  }
  void Start() override { StartCoroutine(Run()); }
};

struct Fault {
  const char* name;
  std::string url;
  const char* error;  // a part of the error text
  bool slow = false;  // takes a second or more: many frames run meanwhile
};
}  // namespace

TEST(HttpClient, GoodDocumentArrivesThroughTheFrameLoop) {
  LoopbackServer server;
  server.server().Get("/doc.plist", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<plist version=\"1.0\"><dict/></plist>", "text/xml");
  });
  server.Start();
  Application app;
  auto* f = app.world().CreateObject("Fetcher")->AddComponent<Fetcher>();
  f->url = server.Url("/doc.plist");
  ASSERT_TRUE(StepUntilReal(
      app, [&] { return f->finished; }, 10s));
  EXPECT_TRUE(f->result.ok) << f->result.error;
  EXPECT_EQ(f->result.status, 200);
  EXPECT_EQ(f->result.body, "<plist version=\"1.0\"><dict/></plist>");
  EXPECT_TRUE(f->result.error.empty());
  EXPECT_EQ(HttpService::Get().client().activeCount(), 0u);
}

TEST(HttpClient, EveryFaultEndsWithAnErrorWhileTheLoopRuns) {
  LoopbackServer server;
  server.Start();
  SilentListener silent;
  // The error texts are fragments; "rotocol" leaves off a letter whose case may differ. "/hops/4"
  // is one redirect over the limit of three, and the two 10 MiB bodies exceed 1048576 bytes with
  // and without a length announced.
  const std::vector<Fault> faults = {
      {"nothing listening", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "connect"},
      {"never answers", silent.Url("/x"), "Timeout", true},
      {"drip", server.Url("/drip"), "Timeout", true},
      {"10 MiB", server.Url("/big"), "larger than 1048576 bytes"},
      {"10 MiB chunked", server.Url("/big-chunked"), "larger than 1048576 bytes"},
      {"redirect to file", server.Url("/to-file"), "rotocol"},
      {"redirect loop", server.Url("/loop"), "redirects"},
      {"four redirects", server.Url("/hops/4"), "redirects"},
      {"404", server.Url("/status/404"), "HTTP 404"},
      {"500", server.Url("/status/500"), "HTTP 500"},
      {"file scheme", "file:///etc/passwd", "rotocol"},
      {"other scheme", "ftp://127.0.0.1/x", "rotocol"},
      {"empty address", "", "empty address"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    // A new application for every fault, so no transfer or service carries over from the one
    // before.
    Application app;
    auto* f = app.world().CreateObject("Fetcher")->AddComponent<Fetcher>();
    f->url = fault.url;
    // Slow faults keep the short limits, since running into them is what ends these cases.
    if (!fault.slow) f->options = PatientOptions();
    int frames = 0;
    ASSERT_TRUE(StepUntilReal(
        app, [&] { return f->finished; }, 30s, &frames));
    EXPECT_FALSE(f->result.ok);
    EXPECT_NE(f->result.error.find(fault.error), std::string::npos) << f->result.error;
    if (fault.slow) {
      // A second of stepping with 2 ms pauses has room for hundreds of frames, so asking for more
      // than 10 allows for a busy machine.
      EXPECT_GT(frames, 10);  // no frame waited for the network
    }
    if (std::string(fault.name).starts_with("10 MiB")) {
      EXPECT_TRUE(f->result.body.empty());
    }
  }
}

TEST(HttpClient, FollowsUpToThreeRedirects) {
  LoopbackServer server;
  server.Start();
  HttpClient client;
  // /hops/3 redirects exactly three times, the most allowed; the fault test has the fourth
  // failing.
  auto req = client.Get(server.Url("/hops/3"), TestOptions());
  // There is no frame loop here, so the test drives the client itself. After 2000 rounds the
  // assertion below reports a stuck request instead of a hang.
  for (int i = 0; i < 2000 && !req->done(); ++i) client.Poll(5);
  ASSERT_TRUE(req->done());
  EXPECT_TRUE(req->result().ok) << req->result().error;
  EXPECT_EQ(req->result().body, "arrived");
}

TEST(HttpClient, ErrorBodyIsKeptWithTheStatus) {
  LoopbackServer server;
  server.Start();
  HttpClient client;
  auto req = client.Get(server.Url("/status/404"), TestOptions());
  for (int i = 0; i < 2000 && !req->done(); ++i) client.Poll(5);
  ASSERT_TRUE(req->done());
  EXPECT_EQ(req->result().status, 404);
  EXPECT_EQ(req->result().body, "<html>error</html>");
}

TEST(HttpClient, DroppedHandleAbandonsTheTransfer) {
  SilentListener silent;
  HttpClient client;
  auto req = client.Get(silent.Url("/x"), TestOptions());
  client.Poll();
  EXPECT_EQ(client.activeCount(), 1u);
  // The listener does not answer, so it is the dropped handle, not a finished transfer, that
  // brings the count to 0 at the next Poll.
  req.reset();
  client.Poll();
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpClient, ClientGoingAwayLeavesHandlesUndone) {
  SilentListener silent;
  std::shared_ptr<HttpRequest> req;
  {
    // The client dies with this block while req lives on. The handle stays readable and done()
    // stays false, so a wait on it would not end.
    HttpClient client;
    req = client.Get(silent.Url("/x"), TestOptions());
    client.Poll();
  }
  EXPECT_FALSE(req->done());
}

TEST(HttpService, SurvivesSceneLoadsAndIsOnePerWorld) {
  Application app;
  World::RegisterScene("NetEmpty", [](World&) {});
  HttpService* first = &HttpService::Get();
  app.world().LoadScene("NetEmpty");
  app.Step();
  EXPECT_EQ(&HttpService::Get(), first);
  EXPECT_EQ(app.world().FindObjectsOfType<HttpService>(true).size(), 1u);
}

TEST(HttpClient, RedirectsFromHttpsStayOnHttps) {
  struct Case {
    const char* url;
    const char* allowed;
  } cases[] = {
      {"https://downloads.example/patch_v1.plist", "https"},
      {"HTTPS://downloads.example/x", "https"},
      {"http://downloads.example/x", "http,https"},
      {"httpsx://downloads.example/x", "http,https"},  // not https: refused when started anyway
      {"", "http,https"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_STREQ(HttpClient::RedirectProtocols(c.url), c.allowed);
  }
}

TEST(HttpClient, EveryHopOfARedirectIsChecked) {
  LoopbackServer server;
  // Plain http may move up to https; what comes after is checked hop by hop.
  server.server().Get("/to-https", [&](const httplib::Request&, httplib::Response& res) {
    // A connect error proves that this hop was tried; a refusal would read differently.
    res.set_redirect("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
  });
  server.server().Get("/to-ftp", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/x");
  });
  server.server().Post("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/elsewhere");
  });
  server.Start();
  HttpClient client;
  struct Case {
    std::string url;
    const char* error;
  } cases[] = {
      {server.Url("/to-https"), "onnect"},  // followed: the https port has nobody
      {server.Url("/to-ftp"), "redirect to ftp refused"},
      {server.Url("/hops/4"), "too many redirects (more than 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto req = client.Get(c.url, TestOptions());
    for (int i = 0; i < 2000 && !req->done(); ++i) client.Poll(5);
    ASSERT_TRUE(req->done());
    EXPECT_FALSE(req->result().ok);
    EXPECT_NE(req->result().error.find(c.error), std::string::npos) << req->result().error;
  }
  // A POST is never sent on.
  auto post = client.Post(server.Url("/moved"), "{}", "application/json", TestOptions());
  for (int i = 0; i < 2000 && !post->done(); ++i) client.Poll(5);
  ASSERT_TRUE(post->done());
  // A 302 as the final status shows that the redirect was handed back and not followed.
  EXPECT_EQ(post->result().status, 302);
}

namespace {
// An https server on 127.0.0.1 with a certificate made for the test.
class TlsServer {
 public:
  // Has the openssl command write a self-signed certificate and key into dir. If that fails, ok()
  // is false and there is no server, so server() and Start() may be called only when ok() holds.
  explicit TlsServer(const std::filesystem::path& dir) {
    cert_ = (dir / "cert.pem").string();
    key_ = (dir / "key.pem").string();
    // The address stands in subjectAltName as an IP entry, because that is where a client looks
    // when it connects to a bare address.
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key_ + " -out " + cert_ + " >/dev/null 2>&1";
    ok_ = std::system(cmd.c_str()) == 0;
    if (!ok_) return;
    server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
    ok_ = server_->is_valid();
  }
  ~TlsServer() {
    // joinable is true only after Start, which also means that server_ exists.
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  bool ok() const { return ok_; }
  httplib::SSLServer& server() { return *server_; }
  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(1ms);
  }
  // port_ is 0 until Start. Redirect handlers call this while serving, so they can be registered
  // before the port is known.
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  const std::string& cert() const { return cert_; }

 private:
  std::string cert_, key_;
  bool ok_ = false;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};
}  // namespace

TEST(HttpClient, AnHttpsRequestIsNeverRedirectedToHttp) {
  const auto dir =
      std::filesystem::path(::testing::TempDir()) / ("bq_tls_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TlsServer tls(dir);
  if (!tls.ok()) GTEST_SKIP() << "the openssl command could not make a test certificate";
  LoopbackServer plain;
  plain.server().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("in the clear", "text/plain");
  });
  plain.Start();
  tls.server().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("protected", "text/plain");
  });
  tls.server().Get("/to-https", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(tls.Url("/doc"));
  });
  tls.server().Get("/to-http", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(plain.Url("/doc"));
  });
  // Up to https, then back down: the second hop is refused too.
  plain.server().Get("/up-and-down", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(tls.Url("/to-http"));
  });
  tls.Start();
  HttpClient client;
  HttpOptions o = TestOptions();
  // The certificate signs itself, so the client accepts it once it is named as the authority.
  o.caFile = tls.cert();
  struct Case {
    std::string url;
    const char* body;   // arrived, or
    const char* error;  // refused
  } cases[] = {
      {tls.Url("/doc"), "protected", nullptr},
      {tls.Url("/to-https"), "protected", nullptr},
      {tls.Url("/to-http"), nullptr, "redirect to http refused"},
      {plain.Url("/up-and-down"), nullptr, "redirect to http refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto req = client.Get(c.url, o);
    for (int i = 0; i < 2000 && !req->done(); ++i) client.Poll(5);
    ASSERT_TRUE(req->done());
    if (c.body) {
      EXPECT_TRUE(req->result().ok) << req->result().error;
      EXPECT_EQ(req->result().body, c.body);
    } else {
      EXPECT_FALSE(req->result().ok);
      EXPECT_NE(req->result().error.find(c.error), std::string::npos) << req->result().error;
      EXPECT_TRUE(req->result().body.empty());
    }
  }
  // The plain server's own count shows that the refused hop was not even requested; an empty body
  // alone would not.
  EXPECT_EQ(plain.hits("/doc"), 0);
  std::filesystem::remove_all(dir);
}
