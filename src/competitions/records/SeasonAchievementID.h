#pragma once
// The per-store achievement id of a competition: this build reads the
// "android" entry ("amazon" on that store's build), an empty one falls back.
#include <string>

struct SeasonAchievementID {
  std::string android;
  std::string amazon;
  std::string fallback;

  const std::string& get(bool amazonTarget = false) const {
    const std::string& v = amazonTarget ? amazon : android;
    return v.empty() ? fallback : v;
  }
};
