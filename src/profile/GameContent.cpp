/*
 * Looks records up by exact asset name in a linear search, returning the first match or nullptr;
 * ownership stays here.
 */
#include "profile/GameContent.h"

TeamDefinition* GameContent::FindTeam(const std::string& assetName) const {
  for (const auto& t : teams)
    if (t->assetName == assetName) return t.get();
  return nullptr;
}

SeasonDefinition* GameContent::FindSeason(const std::string& assetName) const {
  for (const auto& s : seasons)
    if (s->assetName == assetName) return s.get();
  return nullptr;
}
