#include "services/RemoteDownload.h"

#include "storage/GameEnginePropertyList.h"

#include <fmt/format.h>

#include <chrono>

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
}  // namespace

namespace RemoteDownload {
std::string BaseAddress(const GameEngineBuildConfiguration& config) {
  if (state().testBase) return WithoutTrailingSlash(*state().testBase);
  auto it = state().bases.find(config.appConfigBucket);
  return it == state().bases.end() ? std::string() : WithoutTrailingSlash(it->second);
}

void SetBaseAddresses(std::map<std::string, std::string> bucketToBase) {
  state().bases = std::move(bucketToBase);
}

std::string NoCacheQuery() {
  using namespace std::chrono;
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
  if (!result.error.empty()) return result.error;
  if (!result.ok) return "the download failed";
  if (!out.LoadFromString(result.body)) return "the document is not a valid property list";
  return {};
}

}  // namespace RemoteDownload
