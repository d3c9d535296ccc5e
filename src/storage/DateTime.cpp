/*
 * Turns a tick count into calendar text and back. Calendar fields pass through DaysFromCivil to a
 * day number and then to ticks, and Format undoes this with CivilFromDays. Parse first has FromUtc
 * check and convert the fields as though they were UTC, then shifts the result by the zone. The
 * one piece of mutable state is the replaceable clock that Now consults first.
 */
#include "storage/DateTime.h"

#include <chrono>

#include <fmt/format.h>

namespace {
std::function<DateTime()> gNow;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31T23:59:59.9999999

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // Floors the division; truncation would put the years just below zero into era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run 31 and 30 days in a pattern of 153 days per five months. For 1 May the month index
  // is 2 and (153 * 2 + 2) / 5 = 61, the days of March and April together.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term is 1 just on the era's final
  // day, which would otherwise land in year 400 of the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The local zone's offset from UTC, in seconds, at a Unix time.
long LocalOffsetAt(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

// Expects a count from 0 up, since a negative one would give a negative remainder; a local time
// must be shifted by the caller.
std::string Format(std::int64_t ticks, const char* zone) {
  std::int64_t days = ticks / (86400 * DateTime::kTicksPerSecond);
  std::int64_t rest = ticks % (86400 * DateTime::kTicksPerSecond);
  int y;
  unsigned m, d;
  CivilFromDays(days - kUnixEpochTicks / (86400 * DateTime::kTicksPerSecond), y, m, d);
  std::int64_t secs = rest / DateTime::kTicksPerSecond;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", y, m, d, secs / 3600,
                     secs / 60 % 60, secs % 60, rest % DateTime::kTicksPerSecond, zone);
}

bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}
}  // namespace

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, std::int64_t extraTicks) {
  return DateTime(kUnixEpochTicks + seconds * kTicksPerSecond + extraTicks);
}

std::optional<DateTime> DateTime::FromUtc(int year, int month, int day, int hour, int minute,
                                          int second, std::int64_t fractionTicks) {
  // The month is tested before DaysInMonth uses it as an index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || fractionTicks < 0 || fractionTicks >= kTicksPerSecond)
    return std::nullopt;
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return FromUnixSeconds(secs, fractionTicks);
}

DateTime DateTime::Now() {
  if (gNow) return gNow();
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return DateTime(kUnixEpochTicks + ns / 100);
}

void DateTime::SetNowForTests(std::function<DateTime()> now) {
  gNow = std::move(now);
}

std::int64_t DateTime::ToUnixSeconds() const {
  std::int64_t t = ticks_ - kUnixEpochTicks;
  // Rounds down before 1970 too: half a second before the epoch, -5000000 ticks, gives -1 and not
  // 0.
  return t >= 0 ? t / kTicksPerSecond : -((-t + kTicksPerSecond - 1) / kTicksPerSecond);
}

std::string DateTime::ToRoundTripUtc() const {
  return Format(ticks_, "Z");
}

std::string DateTime::ToLocalText() const {
  long off = LocalOffsetAt(ToUnixSeconds());
  std::int64_t local = ticks_ + static_cast<std::int64_t>(off) * kTicksPerSecond;
  // Near either end of the range the shift can leave the years 1 to 9999, so UTC is shown instead.
  if (local < 0 || local > kMaxTicks) return ToRoundTripUtc();
  long a = off < 0 ? -off : off;
  std::string zone = fmt::format("{}{:02}:{:02}", off < 0 ? '-' : '+', a / 3600, a / 60 % 60);
  return Format(local, zone.c_str());
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
  int year, month, day, hour = 0, minute = 0, second = 0;
  if (!Digits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, month) ||
      s[7] != '-' || !Digits(s, 8, 2, day))
    return std::nullopt;
  std::size_t i = 10;
  std::int64_t fraction = 0;
  if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
    if (!Digits(s, i + 1, 2, hour) || i + 3 >= s.size() || s[i + 3] != ':' ||
        !Digits(s, i + 4, 2, minute))
      return std::nullopt;
    i += 6;
    if (i < s.size() && s[i] == ':') {
      if (!Digits(s, i + 1, 2, second)) return std::nullopt;
      i += 3;
      if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t start = i;
        // The first digit is worth 1000000 ticks, so ".5" gives 5000000; from the eighth digit on
        // the scale is 0.
        std::int64_t scale = kTicksPerSecond / 10;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
          fraction += (s[i] - '0') * scale;  // digits past the seventh are dropped
          scale /= 10;
          ++i;
        }
        if (i == start || i - start > 9) return std::nullopt;
      }
    }
  }
  auto utc = FromUtc(year, month, day, hour, minute, second, fraction);
  if (!utc) return std::nullopt;
  std::int64_t ticks = utc->ticks_;
  if (i == s.size()) {
    // No zone: local time. Find the offset that maps back onto the given wall time.
    std::int64_t wall = utc->ToUnixSeconds();
    // The wall time read as UTC gives a first offset; looking again at the instant this points to
    // corrects it when a clock change lies between the two.
    long off = LocalOffsetAt(wall);
    off = LocalOffsetAt(wall - off);
    ticks -= static_cast<std::int64_t>(off) * kTicksPerSecond;
  } else if (s[i] == 'Z' && i + 1 == s.size()) {
  } else if (s[i] == '+' || s[i] == '-') {
    int oh, om;
    std::size_t j = i + 1;
    if (!Digits(s, j, 2, oh)) return std::nullopt;
    j += 2;
    if (j < s.size() && s[j] == ':') ++j;
    if (!Digits(s, j, 2, om) || j + 2 != s.size() || oh > 14 || om > 59) return std::nullopt;
    std::int64_t off = (oh * 3600 + om * 60) * kTicksPerSecond;
    // A zone ahead of UTC is subtracted: 16:03+02:00 is 14:03 UTC.
    ticks += s[i] == '+' ? -off : off;
  } else {
    return std::nullopt;
  }
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks);
}
