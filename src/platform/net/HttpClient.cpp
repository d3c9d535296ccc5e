/*
 * Runs HTTP requests on one libcurl multi handle, driven from Poll. Get and Post go through Start,
 * which queues the request in waiting_ while libcurl loads or passes it to Begin, which sets up an
 * easy handle and a Transfer. Poll sends what waited, drops abandoned transfers, lets libcurl work
 * and reads its finished messages; each goes to FollowRedirect and, if no further hop follows, to
 * Finish and Remove. The client holds requests weakly, so the caller's handle decides whether a
 * transfer goes on. Nothing here locks, so calls on one client must not overlap between threads.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/io/Log.h"
#include "platform/net/CurlLibrary.h"

namespace {
// Only reached once a transfer exists, so the library is loaded.
const CurlLibrary& Curl() {
  return *CurlLibrary::Get();
}
}  // namespace

// State of one easy handle, which holds raw pointers to this object and its buffers. It is kept by
// unique_ptr so that its address stays the same when transfers_ grows or shrinks. There is no
// destructor: Remove, or Begin on failure, frees easy and headers.
struct HttpClient::Transfer {
  std::weak_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  std::string body;
  std::string postBody;  // kept alive until the transfer ends
  curl_slist* headers = nullptr;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  std::string url;  // of the request in flight (redirects change it)
  bool followRedirects = false;
  long maxRedirects = 0;
  long redirectsLeft = 0;
  std::string redirectError;
  char errbuf[CURL_ERROR_SIZE] = {};

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked here because a chunked body has no length for MAXFILESIZE to see.
    if (t->body.size() + n > t->maxBody) {
      // Returning less than n makes libcurl abort with a write error; the flag lets Finish report
      // the size limit instead. With maxBody 1000 and 900 bytes held, a chunk of 101 stops the
      // transfer and one of 100 still fits.
      t->tooLarge = true;
      return 0;
    }
    t->body.append(data, n);
    return n;
  }
};

const char* HttpClient::RedirectProtocols(const std::string& url) {
  // Schemes compare without letter case ("HTTPS://" is https too).
  static constexpr std::string_view kHttps = "https:";
  const bool https = url.size() >= kHttps.size() &&
                     std::equal(kHttps.begin(), kHttps.end(), url.begin(), [](char a, char b) {
                       return a == std::tolower(static_cast<unsigned char>(b));
                     });
  return https ? "https" : "http,https";
}

// libcurl is loaded with the first request, on a worker thread.
HttpClient::HttpClient() = default;

// Transfers go first, since each easy handle must leave the multi handle before that is cleaned
// up.
HttpClient::~HttpClient() {
  while (!transfers_.empty()) Remove(transfers_.size() - 1);
  if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& o) {
  return Start(url, o, nullptr, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                              const std::string& contentType,
                                              const HttpOptions& o) {
  return Start(url, o, &body, &contentType);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const HttpOptions& o,
                                               const std::string* body,
                                               const std::string* contentType) {
  auto request = std::make_shared<HttpRequest>(url);
  if (url.empty()) {
    request->done_ = true;
    request->result_.error = "empty address";
    return request;
  }
  if (!waiting_.empty()) SendWaiting();  // requests go out in the order they were made
  bool loading = false;
  // Anything still queued keeps this request behind it. A failed load gives nullptr with loading
  // false, so the request goes on to Begin, which ends it with an error.
  if (!waiting_.empty() || (!multi_ && !CurlLibrary::IfLoaded(&loading) && loading)) {
    // Body and type are copied, because the pointers are only good for the length of this call.
    waiting_.push_back({request, o, body != nullptr, body ? *body : std::string(),
                        contentType ? *contentType : std::string()});
    return request;
  }
  Begin(request, o, body, contentType);
  return request;
}

void HttpClient::SendWaiting(int waitMs) {
  // Requests nobody waits for any more are dropped.
  std::erase_if(waiting_, [](const Waiting& w) { return w.request.expired(); });
  if (waiting_.empty()) return;
  bool loading = false;
  CurlLibrary::IfLoaded(&loading, waitMs);
  if (loading) return;
  // Reached after a failed load too: Begin then ends each request with the error.
  std::vector<Waiting> waiting = std::move(waiting_);
  waiting_.clear();
  for (Waiting& w : waiting)
    if (auto request = w.request.lock())
      Begin(request, w.options, w.post ? &w.body : nullptr, w.post ? &w.contentType : nullptr);
}

void HttpClient::Begin(const std::shared_ptr<HttpRequest>& request, const HttpOptions& o,
                       const std::string* body, const std::string* contentType) {
  auto fail = [&](std::string why) {
    request->done_ = true;
    request->result_.error = std::move(why);
  };
  const std::string& url = request->url();
  if (!multi_) {
    if (!CurlLibrary::Get()) return fail("no HTTP client (libcurl is not installed)");
    multi_ = Curl().multi_init();
    if (!multi_) {
      Log::Error("HttpClient: curl_multi_init failed");
      return fail("no HTTP client");
    }
  }

  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->maxBody = o.maxBodyBytes;
  t->easy = Curl().easy_init();
  if (!t->easy) return fail("curl_easy_init failed");
  CURL* e = t->easy;
  Curl().easy_setopt(e, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // No signals: the resolver must not interrupt the game's thread.
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one hop at a time, so that every hop is
  // checked (an https request must not continue in the clear).
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  t->url = url;
  // A POST is never sent on: a moved collector must not get the body elsewhere.
  t->followRedirects = !body && o.maxRedirects > 0;
  t->maxRedirects = t->redirectsLeft = o.maxRedirects;
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.caFile.empty()) Curl().easy_setopt(e, CURLOPT_CAINFO, o.caFile.c_str());
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  Curl().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
  Curl().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
  Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
  Curl().easy_setopt(e, CURLOPT_USERAGENT, "Brasquell");
  if (body) {
    // libcurl keeps only the pointer given as POSTFIELDS, so it must point into the Transfer's own
    // copy.
    t->postBody = *body;
    const std::string header = "Content-Type: " + *contentType;
    t->headers = Curl().slist_append(nullptr, header.c_str());
    Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    Curl().easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
  }
  if (Curl().multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    // The transfer never reaches transfers_ on this path, so Remove will not free these.
    Curl().easy_cleanup(e);
    Curl().slist_free_all(t->headers);
    return fail("curl_multi_add_handle failed");
  }
  transfers_.push_back(std::move(t));
}

void HttpClient::Poll(int waitMs) {
  if (!waiting_.empty()) SendWaiting(waitMs);
  if (!multi_) return;
  auto* multi = static_cast<CURLM*>(multi_);
  // Transfers nobody waits for any more are dropped.
  for (std::size_t i = transfers_.size(); i-- > 0;)
    if (transfers_[i]->request.expired()) Remove(i);
  // Comes before multi_poll, so an idle client does not sleep for waitMs.
  if (transfers_.empty()) return;
  if (waitMs > 0) Curl().multi_poll(multi, nullptr, 0, waitMs, nullptr);
  int running = 0;
  Curl().multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // Copied out now, because the message is no longer valid once FollowRedirect or Remove takes
    // the handle out of multi.
    CURL* easy = msg->easy_handle;
    const auto code = msg->data.result;
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
      if (transfers_[i].get() != t) continue;
      if (!FollowRedirect(*t, code)) {
        Finish(*t, code);
        Remove(i);
      } else if (Curl().multi_add_handle(multi, easy) != CURLM_OK) {
        Finish(*t, CURLE_FAILED_INIT);
        Remove(i);
      }
      // After Remove, t is gone and the indexes have shifted, so the search ends here.
      break;
    }
  }
}

namespace {
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
bool HasScheme(const std::string& url, std::string_view scheme) {
  return url.size() > scheme.size() && url[scheme.size()] == ':' &&
         std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}
}  // namespace

// On refusal it leaves a redirectError for Finish, or nothing, in which case the 3xx is reported
// as a plain HTTP error.
bool HttpClient::FollowRedirect(Transfer& t, int code) {
  long status = 0;
  Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (!t.followRedirects || code != CURLE_OK || !IsRedirect(status)) return false;
  char* location = nullptr;
  Curl().easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
  if (!location || !*location) return false;  // a 3xx without a place: an HTTP error
  // Copied, as the string belongs to the easy handle.
  const std::string next = location;
  // With maxRedirects 3, redirectsLeft goes 3, 2, 1, 0: three hops are followed and a fourth
  // redirect ends here.
  if (t.redirectsLeft <= 0) {
    t.redirectError = "too many redirects (more than " + std::to_string(t.maxRedirects) + ")";
    return false;
  }
  const std::string allowed = RedirectProtocols(t.url);
  const bool ok = HasScheme(next, "https") || (allowed != "https" && HasScheme(next, "http"));
  if (!ok) {
    t.redirectError = "redirect to " + next.substr(0, next.find(':')) +
                      " refused: that protocol is not allowed after " +
                      t.url.substr(0, t.url.find(':'));
    return false;
  }
  --t.redirectsLeft;
  t.url = next;
  // The redirect's own page must not be put before the next response or count towards maxBody.
  t.body.clear();
  t.tooLarge = false;
  // A finished easy handle starts again only when it is added anew, so it comes out here and Poll
  // adds it back.
  Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  Curl().easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
  return true;
}

void HttpClient::Finish(Transfer& t, int code) {
  auto request = t.request.lock();
  if (!request) return;
  HttpRequest::Result& r = request->result_;
  Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  r.body = std::move(t.body);
  const auto c = static_cast<CURLcode>(code);
  // Refused redirects come first: their code is CURLE_OK, so they would otherwise end as a bare
  // "HTTP 302" or the like.
  if (!t.redirectError.empty()) {
    r.error = t.redirectError;
    r.body.clear();
  } else if (t.tooLarge || c == CURLE_FILESIZE_EXCEEDED) {
    // After Write has stopped the transfer the code is a write error, so this comes before the
    // general case.
    r.error = "response larger than " + std::to_string(t.maxBody) + " bytes";
    r.body.clear();
  } else if (c != CURLE_OK) {
    r.error = Curl().easy_strerror(c);
    if (t.errbuf[0]) r.error += std::string(" (") + t.errbuf + ")";
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  request->done_ = true;
}

void HttpClient::Remove(std::size_t index) {
  Transfer& t = *transfers_[index];
  // libcurl may use the header list, post body and error buffer until easy_cleanup, so they are
  // freed after it, the Transfer last.
  Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  Curl().easy_cleanup(t.easy);
  Curl().slist_free_all(t.headers);
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}
