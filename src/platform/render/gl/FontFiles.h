#pragma once
// Finding font files, for the text of pictures drawn by code.
#include <string>

// The path of a font file matching a fontconfig pattern ("sans-serif:bold"), or "".
std::string FindFontFile(const std::string& pattern);
