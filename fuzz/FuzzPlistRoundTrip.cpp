// A document that loads is written and read again and must come back the
// same; reals only to the 7 significant digits the files keep.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/Log.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"

namespace {
bool Same(const PropertyListValue& a, const PropertyListValue& b);

bool Same(const GameEnginePropertyList& a, const GameEnginePropertyList& b) {
  if (a.size() != b.size()) return false;
  for (const auto& e : a) {
    const PropertyListValue* other = b.Find(e.key);
    if (!other || !Same(e.value, *other)) return false;
  }
  return true;
}

bool Same(const PropertyListValue& a, const PropertyListValue& b) {
  if (a.kind() != b.kind()) return false;
  if (auto* x = a.get<float>()) {
    float y = *b.get<float>();
    if (std::isnan(*x) || std::isnan(y)) return std::isnan(*x) && std::isnan(y);
    if (std::isinf(*x) || std::isinf(y)) return *x == y;
    return std::fabs(*x - y) <= 1e-6f * std::fmax(std::fabs(*x), std::fabs(y)) ||
           std::fabs(*x - y) < 1e-38f;
  }
  if (a.isDict()) return Same(*a.dict(), *b.dict());
  if (a.isArray()) {
    const auto &x = *a.array(), &y = *b.array();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!Same(x[i], y[i])) return false;
    return true;
  }
  return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Log::SetStderrLevel(LogLevel::Off), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto first = PropertyListReader::Parse(text);
  if (!first) return 0;
  // Everything the reader accepts, the writer can write and the reader read back.
  auto written = PropertyListWriter::Write(*first);
  if (!written) std::abort();
  auto second = PropertyListReader::Parse(*written);
  if (!second || !Same(*first, *second)) std::abort();
  return 0;
}
