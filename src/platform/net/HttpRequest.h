#pragma once
// One GET request as its caller sees it: a handle that HttpClient::Poll
// completes on the thread that polls (the main loop). Dropping every copy of
// the handle abandons the transfer.
#include <string>

class HttpRequest {
 public:
  struct Result {
    bool ok = false;    // a 2xx response arrived whole, within every limit
    long status = 0;    // HTTP status, 0 when none arrived
    std::string body;   // the response body (kept on HTTP errors too)
    std::string error;  // why it failed; empty when ok
  };

  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool done() const { return done_; }
  // Valid once done().
  const Result& result() const { return result_; }

 private:
  friend class HttpClient;
  std::string url_;
  bool done_ = false;
  Result result_;
};
