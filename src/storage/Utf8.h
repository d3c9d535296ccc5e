#pragma once
// UTF-8 checks and the key folding of the property-list table.
#include <string>
#include <string_view>

namespace Utf8 {
// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValid(std::string_view text);
// Keys compare without letter case, the same way whatever the user's locale:
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters are folded to
// lower case; everything else compares as is. Invalid bytes pass through.
std::string FoldCase(std::string_view text);
// The same into `out` (its capacity is reused).
void FoldCaseInto(std::string_view text, std::string& out);
// Every code point outside ASCII (and every invalid byte) becomes '?'.
std::string ToAscii(std::string_view text);
}  // namespace Utf8
