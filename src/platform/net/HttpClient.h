#pragma once
// HTTP GET and POST on libcurl's multi interface. Nothing blocks: Poll() moves every
// transfer on as far as it can without waiting and completes finished ones.
// Only http and https are spoken, for the first request and for redirects; a
// request that starts on https is never redirected to http. TLS peers are verified.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  // abandons transfers in flight (their handles never complete)
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET; a request that cannot start is done at once with an error.
  // The first request of a process waits in the client while libcurl loads on
  // a worker thread, and goes out at a Poll() after that (or fails there, when
  // libcurl is missing).
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
  // Starts a POST of `body` with the given Content-Type; redirects are not
  // followed (a moved collector must not receive the body elsewhere).
  std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                    const std::string& contentType,
                                    const HttpOptions& options = {});

  // Advances transfers; with waitMs > 0 first waits up to that long for
  // socket activity (tools and tests; the frame loop passes 0).
  void Poll(int waitMs = 0);

  std::size_t activeCount() const { return transfers_.size() + waiting_.size(); }

  // The schemes a redirect of `url` may go to: "https" once the request is on
  // https (what TLS protects must not continue in the clear), else "http,https".
  static const char* RedirectProtocols(const std::string& url);

 private:
  struct Transfer;
  // A request made while libcurl loads.
  struct Waiting {
    std::weak_ptr<HttpRequest> request;
    HttpOptions options;
    bool post = false;
    std::string body, contentType;
  };
  std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                     const std::string* body, const std::string* contentType);
  // Hands the request to libcurl, or ends it with the reason it cannot go.
  void Begin(const std::shared_ptr<HttpRequest>& request, const HttpOptions& options,
             const std::string* body, const std::string* contentType);
  // Sends the waiting requests once libcurl's load has ended (waiting for it
  // at most waitMs).
  void SendWaiting(int waitMs = 0);
  // True when `t` was a redirect that may be followed and now points at its
  // new address (taken out of the multi handle, to be added again).
  bool FollowRedirect(Transfer& t, int code);
  void Finish(Transfer& t, int code);
  void Remove(std::size_t index);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Waiting> waiting_;
};
