#include <gtest/gtest.h>

#include <chrono>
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

class Fetcher : public Component {
 public:
  std::string url;
  HttpOptions options = TestOptions();
  bool finished = false;
  long frameSeen = -1;
  HttpRequest::Result result;
  Routine Run() {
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
    Application app;
    auto* f = app.world().CreateObject("Fetcher")->AddComponent<Fetcher>();
    f->url = fault.url;
    if (!fault.slow) f->options = PatientOptions();
    int frames = 0;
    ASSERT_TRUE(StepUntilReal(
        app, [&] { return f->finished; }, 30s, &frames));
    EXPECT_FALSE(f->result.ok);
    EXPECT_NE(f->result.error.find(fault.error), std::string::npos) << f->result.error;
    if (fault.slow) {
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
  auto req = client.Get(server.Url("/hops/3"), TestOptions());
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
  req.reset();
  client.Poll();
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpClient, ClientGoingAwayLeavesHandlesUndone) {
  SilentListener silent;
  std::shared_ptr<HttpRequest> req;
  {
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
  EXPECT_EQ(post->result().status, 302);
}
