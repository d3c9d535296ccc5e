/*
 * Settles the address, the query and the limits of a download, and turns its finished result into
 * a property list. One process-wide state holds the bucket table and the test overrides. An
 * address is looked up in a fixed order: the test base, then the environment variable, then the
 * table.
 */
#include "services/RemoteDownload.h"

#include "storage/GameEnginePropertyList.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/io/Log.h"

namespace {
struct State {
  std::map<std::string, std::string> bases;
  std::optional<std::string> testBase;
  std::optional<HttpOptions> testOptions;
};
State& state() {
  static State s;
  return s;
}

std::string WithoutTrailingSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}
// $BRASQUELL_DOWNLOAD_BASE points both downloads elsewhere (a test server, a mirror).
// Only http and https are taken; anything else is refused once, with a line.
std::optional<std::string> OverrideFromEnvironment() {
  const char* value = std::getenv(RemoteDownload::kBaseVariable);
  if (!value || !*value) return std::nullopt;
  const std::string_view v(value);
  // Remembers the last value seen, so repeated calls log an unchanged value once; a changed value
  // is logged again.
  static std::string reported;
  const bool usable = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
  if (reported != v) {
    reported = v;
    if (usable)
      Log::Info(std::string("RemoteDownload: download base from ") + RemoteDownload::kBaseVariable +
                ": " + reported);
    else
      Log::Warning(std::string("RemoteDownload: ") + RemoteDownload::kBaseVariable +
                   " is not an http or https address; using the configured one");
  }
  if (!usable) return std::nullopt;
  return WithoutTrailingSlash(std::string(v));
}
}  // namespace

namespace RemoteDownload {
std::string BaseAddress(const GameEngineBuildConfiguration& config) {
  if (state().testBase) return WithoutTrailingSlash(*state().testBase);
  if (auto base = OverrideFromEnvironment()) return *base;
  auto it = state().bases.find(config.appConfigBucket);
  return it == state().bases.end() ? std::string() : WithoutTrailingSlash(it->second);
}

void SetBaseAddresses(std::map<std::string, std::string> bucketToBase) {
  state().bases = std::move(bucketToBase);
}

std::string NoCacheQuery() {
  using namespace std::chrono;
  // Counts in microseconds and divides afterwards, so the fraction survives: 1,500,000
  // microseconds become 1.5 and print as "?nocache=1.500".
  const double seconds =
      duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
  return fmt::format("?nocache={:.3f}", seconds);
}

HttpOptions Options() {
  if (state().testOptions) return *state().testOptions;
  HttpOptions o;
  o.connectTimeoutMs = 10000;
  o.totalTimeoutMs = 30000;
  o.lowSpeedBytesPerSecond = 32;
  o.lowSpeedSeconds = 10;
  o.maxBodyBytes = 1u << 20;
  o.maxRedirects = 3;
  return o;
}

void SetBaseAddressForTests(std::optional<std::string> base) {
  state().testBase = std::move(base);
}
void SetOptionsForTests(std::optional<HttpOptions> options) {
  state().testOptions = options;
}
std::string ReadDocument(const HttpRequest::Result& result, GameEnginePropertyList& out) {
  // The result's own error text comes first, then the bare failure flag, and the body is parsed
  // only after both pass. A failed download therefore leaves `out` untouched.
  if (!result.error.empty()) return result.error;
  if (!result.ok) return "the download failed";
  if (!out.LoadFromString(result.body)) return "the document is not a valid property list";
  return {};
}

}  // namespace RemoteDownload
