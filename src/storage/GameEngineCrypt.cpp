/*
 * Enciphers and deciphers whole strings and converts text to and from base64. The padding is added
 * in encrypt and taken off in decrypt, with Run in between handling whole blocks alone. No state
 * is kept between calls, and a failure comes back as nullopt, with a log line just for a key of
 * the wrong length.
 */
#include "storage/GameEngineCrypt.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/io/Log.h"
#include "storage/Utf8.h"

namespace {
constexpr std::size_t kBlock = 16;

const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
  switch (keyBytes) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      return nullptr;
  }
}

// Runs the cipher over whole blocks with OpenSSL's own padding off.
std::optional<std::string> Run(bool encrypt, std::string_view in, std::string_view key) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher) {
    Log::Error("GameEngineCrypt: the key must be 16, 24 or 32 bytes long");
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  auto k = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    return std::nullopt;
  // One block more than the input leaves room for what OpenSSL may write; the true length is set
  // below.
  std::string out(in.size() + kBlock, '\0');
  int n1 = 0, n2 = 0;
  auto o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::optional<std::string> GameEngineCrypt::encrypt(std::string_view toEncrypt,
                                                    std::string_view key) {
  // Keeps the padded length within the int that OpenSSL takes.
  if (toEncrypt.size() > (1u << 30)) return std::nullopt;
  // Ranges from 1 to 16: 20 bytes get 12 more, and 32 bytes get a whole block, so the last byte
  // can be read as a length without doubt.
  std::size_t pad = kBlock - toEncrypt.size() % kBlock;
  std::string padded(toEncrypt);
  padded.resize(toEncrypt.size() + pad);
  auto filler = reinterpret_cast<unsigned char*>(padded.data() + toEncrypt.size());
  if (pad > 1 && RAND_bytes(filler, static_cast<int>(pad - 1)) != 1) return std::nullopt;
  padded.back() = static_cast<char>(pad);
  return Run(true, padded, key);
}

std::optional<std::string> GameEngineCrypt::decrypt(std::string_view toEncryptArray,
                                                    std::string_view key) {
  if (toEncryptArray.size() < kBlock || toEncryptArray.size() % kBlock != 0 ||
      toEncryptArray.size() > (1u << 30))
    return std::nullopt;
  auto plain = Run(false, toEncryptArray, key);
  if (!plain) return std::nullopt;
  // The length check above ensures at least one block, so back() has a byte to read.
  std::size_t pad = static_cast<unsigned char>(plain->back());
  if (pad < 1 || pad > kBlock) return std::nullopt;
  plain->resize(plain->size() - pad);
  // Random bytes pass the pad test about once in 16 times, so the text check catches most wrong
  // keys that get this far.
  if (!Utf8::IsValid(*plain)) return std::nullopt;
  return plain;
}

std::string GameEngineCrypt::ToBase64(std::string_view asciiText) {
  std::string in = Utf8::ToAscii(asciiText);
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  for (; i + 3 <= in.size(); i += 3) {
    // Three bytes make 24 bits, read as four 6-bit indexes: "Man" becomes "TWFu".
    unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (std::size_t rest = in.size() - i) {
    // The absent bytes count as zero bits and their symbols are written as "=": "M" becomes
    // "TQ==".
    unsigned v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> GameEngineCrypt::FromBase64(std::string_view base64Text) {
  std::string out;
  unsigned acc = 0;
  int bits = 0, symbols = 0, padding = 0;
  for (char c : base64Text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    if (padding) return std::nullopt;  // data after padding
    // Searching 64 characters leaves out the array's closing zero, which would otherwise match a
    // zero byte in the input.
    const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
    if (!at) return std::nullopt;
    // Bits already written out drift off the top of acc; bits counts the low ones still unused.
    acc = (acc << 6) | static_cast<unsigned>(at - kAlphabet);
    bits += 6;
    ++symbols;
    if (bits >= 8) {
      bits -= 8;
      unsigned char b = static_cast<unsigned char>((acc >> bits) & 0xFF);
      out += b < 0x80 ? static_cast<char>(b) : '?';
    }
  }
  if (symbols % 4 != 0 || padding > 2) return std::nullopt;
  return out;
}
