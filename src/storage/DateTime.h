#pragma once
// An instant, in 100 ns ticks since 0001-01-01T00:00:00 UTC (years 1 to 9999).
// Files hold it in UTC with seven fractional digits and a trailing "Z"; the
// game shows it in local time.
#include <compare>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;

  constexpr DateTime() = default;
  static constexpr DateTime FromTicks(std::int64_t ticks) { return DateTime(ticks); }
  static constexpr DateTime MinValue() { return DateTime(0); }
  static DateTime FromUnixSeconds(std::int64_t seconds, std::int64_t extraTicks = 0);
  // A UTC calendar time; nullopt when a field is out of range.
  static std::optional<DateTime> FromUtc(int year, int month, int day, int hour = 0, int minute = 0,
                                         int second = 0, std::int64_t fractionTicks = 0);

  // The clock; tests may replace it (nullptr restores the real one).
  static DateTime Now();
  static void SetNowForTests(std::function<DateTime()> now);

  // "2016-05-01T14:03:27.1234567Z".
  std::string ToRoundTripUtc() const;
  // The same instant in local time with its offset: "2016-05-01T16:03:27.1234567+02:00".
  std::string ToLocalText() const;

  // The round-trip form and the common ISO 8601 forms: a date alone, "T" or a
  // blank before the time, seconds and fraction optional, then "Z", an offset,
  // or nothing (local time). Nothing else is accepted, not even blanks around.
  static std::optional<DateTime> Parse(std::string_view text);

  constexpr std::int64_t ticks() const { return ticks_; }
  std::int64_t ToUnixSeconds() const;
  // Whole seconds from `earlier` to this instant, truncated toward zero.
  std::int64_t SecondsSince(const DateTime& earlier) const {
    return (ticks_ - earlier.ticks_) / kTicksPerSecond;
  }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
  std::int64_t ticks_ = 0;
};
