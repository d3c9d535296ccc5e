/*
 * Converts numbers to and from text without consulting the locale. The public functions are thin
 * wrappers that pick a type or a digit count for the templates and FormatGeneral above them.
 * Parsing trims blanks, handles the sign, and accepts a text only when it is used up to its last
 * character.
 */
#include "storage/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

template <class T>
std::optional<T> ParseInt(std::string_view text) {
  std::string_view s = Trim(text);
  // from_chars does not accept a leading plus, so it is removed here. The second test keeps "+-5"
  // from being read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // A leftover character ("12a"), an empty text and a value outside T all give nullopt; 2147483648
  // fails for 32 bits but parses for 64.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Only `a` is folded, and only its ASCII letters, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

// Checks the decimal grammar by hand, then converts with from_chars, which
// rounds correctly and never looks at the locale.
template <class T>
std::optional<T> ParseReal(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (EqualsNoCase(s, "nan")) return std::numeric_limits<T>::quiet_NaN();
  if (EqualsNoCase(s, "inf") || EqualsNoCase(s, "infinity"))
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  std::size_t i = 0, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Digits on either side of the point are enough: ".5" and "5." pass, "." does not. A second
  // sign, as in "+-5", also ends here with no digits counted.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // Without this test "1e" would reach from_chars, which stops before the "e".
    if (i == start) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // from_chars reports out-of-range values without a result; in that case the
  // exponent decides between an infinity and zero.
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    bool huge;
    // A float that is out of range may still fit a double: "1e-50" is narrowed to 0 here, while
    // "1e39" exceeds the largest float and becomes an infinity.
    if (r.ec == std::errc() && std::fabs(d) <= std::numeric_limits<T>::max()) {
      return static_cast<T>(negative ? -d : d);
    } else if (r.ec == std::errc()) {
      huge = true;
    } else {
      // Beyond double too: a mantissa with any non-zero digit and a positive
      // exponent is huge; everything else vanishes.
      std::size_t e = s.find_first_of("eE");
      huge = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] != '-';
    }
    v = huge ? std::numeric_limits<T>::infinity() : T(0);
  } else if (ec != std::errc() || end != s.data() + s.size()) {
    return std::nullopt;
  }
  // The sign was stripped before the conversion and is put back here, so "-1e39" as a float gives
  // minus infinity.
  return negative ? -v : v;
}

std::string FormatGeneral(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  // A float arrives widened to double; seven digits hide the widening, so 0.1f prints as "0.1" and
  // not as 0.100000001490116.
  return digits == 7 ? fmt::format("{:.7G}", v) : fmt::format("{:.15G}", v);
}
}  // namespace

namespace NumberText {
std::string FormatFloat(float v) {
  return FormatGeneral(v, 7);
}
std::string FormatDouble(double v) {
  return FormatGeneral(v, 15);
}
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  return ParseInt<std::int32_t>(text);
}
std::optional<std::int64_t> ParseInt64(std::string_view text) {
  return ParseInt<std::int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return ParseReal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
  return ParseReal<double>(text);
}
}  // namespace NumberText
