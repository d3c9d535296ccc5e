// Bytes as an enciphered save file (decipher, then parse), and as plain text
// that must survive encipher and decipher unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/Log.h"
#include "storage/GameEngineCrypt.h"
#include "storage/PropertyListReader.h"
#include "storage/Utf8.h"

namespace {
const std::string_view kKey = "Qm7,Tz4.Vb8#Lr2/Hx6,Pw9.Nc3#Fd5/";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Log::SetStderrLevel(LogLevel::Off), true);
  (void)quiet;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto plain = GameEngineCrypt::decrypt(bytes, kKey)) PropertyListReader::Parse(*plain);
  auto enc = GameEngineCrypt::encrypt(bytes, kKey);
  if (!enc || enc->size() % 16 != 0 || enc->size() <= bytes.size()) std::abort();
  auto dec = GameEngineCrypt::decrypt(*enc, kKey);
  if (Utf8::IsValid(bytes) != dec.has_value()) std::abort();
  if (dec && *dec != bytes) std::abort();
  if (dec) PropertyListReader::Parse(*dec);
  return 0;
}
