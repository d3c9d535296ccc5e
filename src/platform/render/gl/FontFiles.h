#pragma once
// Finding font files and reading UTF-8, for the text of pictures drawn by code.
#include <string>

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
// The path of a font file matching a fontconfig pattern ("sans-serif:bold"), or "".
std::string FindFontFile(const std::string& pattern);
