// What the HTTP client costs the frame loop: one Poll() with transfers in
// flight that have nothing to deliver, and a whole small GET from loopback.
#include <benchmark/benchmark.h>

#include <vector>

#include "LoopbackServer.h"
#include "platform/net/HttpClient.h"

static void BM_PollWithIdleTransfers(benchmark::State& state) {
  SilentListener silent;
  HttpClient client;
  HttpOptions o;
  o.totalTimeoutMs = 600000;
  o.lowSpeedSeconds = 0;  // no low-speed abort while measuring
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < state.range(0); ++i) requests.push_back(client.Get(silent.Url("/x"), o));
  client.Poll();
  for (auto _ : state) client.Poll();
  state.counters["transfers"] = static_cast<double>(client.activeCount());
}
BENCHMARK(BM_PollWithIdleTransfers)->Arg(1)->Arg(2)->Arg(8);

static void BM_FetchSmallDocument(benchmark::State& state) {
  LoopbackServer server;
  const std::string doc(4096, 'x');
  server.server().Get("/doc", [&doc](const httplib::Request&, httplib::Response& r) {
    r.set_content(doc, "text/xml");
  });
  server.Start();
  HttpClient client;
  for (auto _ : state) {
    auto req = client.Get(server.Url("/doc"));
    for (int i = 0; i < 10000 && !req->done(); ++i) client.Poll(1);
    if (!req->result().ok) state.SkipWithError(req->result().error.c_str());
  }
}
BENCHMARK(BM_FetchSmallDocument)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
