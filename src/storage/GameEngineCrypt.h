#pragma once
// Enciphering of stored files and base64 helpers.
//
// AES in ECB mode with 128-bit blocks; the key is the UTF-8 bytes of the key
// text (16, 24 or 32 bytes: the storage key has 32, so AES-256). ISO 10126
// padding: random filler, the last byte holds the pad length 1-16, a whole
// block of it after input whose length is a multiple of 16. No header, no IV.
// Keys are never logged.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/GameEngineSingleton.h"

class GameEngineCrypt : public GameEngineSingleton<GameEngineCrypt> {
 public:
  // The cipher bytes of `toEncrypt`; nullopt on any error (a key of the wrong length).
  static std::optional<std::string> encrypt(std::string_view toEncrypt, std::string_view key);
  // The plain text; nullopt on any error: a length that is not a positive
  // multiple of 16, a pad length outside 1-16 (a wrong key or damaged bytes),
  // or a result that is not UTF-8 text.
  static std::optional<std::string> decrypt(std::string_view toEncryptArray, std::string_view key);

  // Base64 of the text's ASCII bytes; characters outside ASCII become "?".
  static std::string ToBase64(std::string_view asciiText);
  // The decoded bytes read as ASCII text (bytes above 127 become "?"); blanks
  // and line breaks are skipped; nullopt when the text is not base64.
  static std::optional<std::string> FromBase64(std::string_view base64Text);
};
