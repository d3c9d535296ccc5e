// Team names sort with the user's collation (LC_ALL, LC_COLLATE, LANG). The
// C and POSIX locales, or one that is not installed, fall back to a
// case-insensitive order so that "alpha" still comes before "Beta".
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "competitions/SeasonManager.h"
#include "platform/io/Log.h"

namespace {
// A zero locale has two meanings, nothing picked yet or the fallback order picked; chosen tells
// them apart.
struct Collation {
  bool chosen = false;
  locale_t locale = static_cast<locale_t>(0);
  ~Collation() {
    if (locale) freelocale(locale);
  }
};
Collation gCollation;

// An empty variable counts as unset, so an empty LC_ALL does not hide a LANG of "de_DE".
std::string UserCollationName() {
  for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

bool IsPlainLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool FallbackLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared unsigned, so bytes above 127, such as those of UTF-8 letters, sort after ASCII even
    // where char is signed.
    const auto ca = static_cast<unsigned char>(Lower(a[i]));
    const auto cb = static_cast<unsigned char>(Lower(b[i]));
    if (ca != cb) return ca < cb;
  }
  // Reached when the shorter name matches the start of the longer one apart from case: "Al"
  // precedes "alma". At equal length the raw compare puts "Beta" before "beta", so two different
  // names do not tie.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}
}  // namespace

bool SeasonManager::SetNameCollation(const char* localeName) {
  if (gCollation.locale) freelocale(gCollation.locale);
  gCollation.locale = static_cast<locale_t>(0);
  // Set before the lookup, so a locale that is not available is tried once and not again for each
  // comparison in NameLess.
  gCollation.chosen = true;
  const std::string name = localeName ? localeName : UserCollationName();
  if (IsPlainLocale(name)) return true;
  gCollation.locale = newlocale(LC_COLLATE_MASK, name.c_str(), static_cast<locale_t>(0));
  if (!gCollation.locale) {
    Log::Warning("SeasonManager: locale " + name + " is not available; names sort by letters");
    return false;
  }
  return true;
}

bool SeasonManager::NameLess(const std::string& a, const std::string& b) {
  if (!gCollation.chosen) SetNameCollation(nullptr);
  if (gCollation.locale) return strcoll_l(a.c_str(), b.c_str(), gCollation.locale) < 0;
  return FallbackLess(a, b);
}

void SeasonManager::SortTeamsByName(SeasonDefinition& season) {
  std::stable_sort(season.teams.begin(), season.teams.end(),
                   [](const TeamDefinition* a, const TeamDefinition* b) {
                     // Null entries go to the end and tie with each other, which keeps the strict
                     // ordering std::stable_sort needs.
                     if (!a || !b) return a && !b;
                     return NameLess(a->nameTeam, b->nameTeam);
                   });
}
