#pragma once
// The frame loop's HTTP client: a surviving component that polls once a
// frame, in its Update, so completions arrive on the main loop before the
// routines that wait for them run.
//
//   auto req = HttpService::Fetch(url);
//   co_await waitUntil([req] { return req->done(); });
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/scene/Component.h"

class HttpService : public Component {
 public:
  // The current world's service, created on a surviving object on first use.
  static HttpService& Get();
  static std::shared_ptr<HttpRequest> Fetch(const std::string& url,
                                            const HttpOptions& options = {}) {
    return Get().client().Get(url, options);
  }

  HttpClient& client() { return client_; }
  void Update() override { client_.Poll(); }

 private:
  HttpClient client_;
};
