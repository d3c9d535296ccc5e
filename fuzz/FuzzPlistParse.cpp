// Any bytes as a property-list document: the reader fails cleanly or loads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/io/Log.h"
#include "storage/PropertyListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Log::SetStderrLevel(LogLevel::Off), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto table = PropertyListReader::Parse(text);
  if (table) table->Dump();
  return 0;
}
