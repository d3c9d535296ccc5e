#pragma once
// Numbers as the property-list files hold them, whatever the user's locale:
// general format with at most 7 significant digits for a 32-bit real and 15
// for a 64-bit one ("0.1", "1E-05", "1.234568E+07"), "NaN", "Infinity".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NumberText {
std::string FormatFloat(float v);
std::string FormatDouble(double v);

// Decimal digits with an optional sign, blanks allowed around; nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
// A decimal number with optional sign, fraction and exponent, or NaN / Inf /
// Infinity in any case; blanks allowed around. Values beyond the range give
// an infinity, values below it zero (or a denormal), as the hardware rounds.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
}  // namespace NumberText
