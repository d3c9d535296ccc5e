// Standings: the sort with its tie rules, the championship's groups and the
// pick of the best third-placed teams.
#include <algorithm>

#include "competitions/SeasonManager.h"
#include "competitions/SeasonManagerKeys.h"

namespace {
// Copies the stored tallies into the team object itself, so every list that points to this team
// shows the new numbers.
void LoadStanding(const SeasonDefinition& season, TeamDefinition& team) {
  using K = SeasonManager::StorageKey;
  team.points = SeasonManagerKeys::LoadTeam(season, team, K::SeasonPoints);
  team.games = SeasonManagerKeys::LoadTeam(season, team, K::SeasonGames);
  team.won = SeasonManagerKeys::LoadTeam(season, team, K::SeasonWon);
  team.lost = SeasonManagerKeys::LoadTeam(season, team, K::SeasonLost);
  team.draws = SeasonManagerKeys::LoadTeam(season, team, K::SeasonDraw);
}

// Negative puts x first: points weigh 10, the user's team 5, the name 1.
int Compare(const TeamDefinition& x, const TeamDefinition& y, const TeamDefinition* user) {
  // One point outweighs the two tie rules together (10 against 5 + 1), so they matter only between
  // teams level on points. There the user's team comes first, even with the later name: 5 against
  // 1.
  int c = (y.points - x.points) * 10;
  if (user && x.no == user->no) c -= 5;
  if (user && y.no == user->no) c += 5;
  // Equal names give 1 in both directions, so neither team goes first and the stable sort keeps
  // their list order.
  c += SeasonManager::NameLess(x.nameTeam, y.nameTeam) ? -1 : 1;
  return c;
}

// Sorts in place, then stores the places 1, 2, ... and the places gained.
void SortAndRank(const SeasonDefinition& season, std::vector<TeamDefinition*>& list,
                 const TeamDefinition* user) {
  using K = SeasonManager::StorageKey;
  // The comparison reads points from the objects, so all teams must be loaded before the sort.
  for (TeamDefinition* t : list) LoadStanding(season, *t);
  std::stable_sort(list.begin(), list.end(),
                   [user](const TeamDefinition* a, const TeamDefinition* b) {
                     return Compare(*a, *b, user) < 0;
                   });
  int32_t p = 1;
  for (TeamDefinition* t : list) {
    const int32_t past = SeasonManagerKeys::LoadTeam(season, *t, K::SeasonRankPast);
    // Positive means places gained: from 5 to 3 gives 2. A past place of 0 means none is stored
    // yet and counts as no change.
    t->rankRelative = (past != 0 ? past : p) - p;
    SeasonManagerKeys::SaveTeam(season, *t, K::SeasonRankCurrent, p);
    ++p;
  }
}
}  // namespace

// Sorts a copy of the list, because the fixtures depend on the order of season.teams. The call is
// not read-only: it refreshes the teams' tallies and stores their current places.
std::vector<TeamDefinition*> SeasonManager::sortSeason(const SeasonDefinition& season,
                                                       const TeamDefinition* selectedTeam1) {
  std::vector<TeamDefinition*> list;
  list.reserve(season.teams.size());
  for (TeamDefinition* t : season.teams)
    if (t) list.push_back(t);
  SortAndRank(season, list, selectedTeam1);
  return list;
}

// Ranks one group by the same rules as a league; an empty place in the group is left out of the
// result.
std::vector<TeamDefinition*> SeasonManager::sortGroupEM(const SeasonDefinition& season,
                                                        const TeamDefinition* selectedTeam1,
                                                        int32_t myGroup) {
  std::vector<TeamDefinition*> list;
  for (int32_t i = 0; i < 4; ++i)
    if (TeamDefinition* t = season.GetGroupPhaseTeam(myGroup, i)) list.push_back(t);
  SortAndRank(season, list, selectedTeam1);
  return list;
}

// Sorts each group on its own and joins them in group order, so GetGroupRank can find a place by
// position. The user's group is returned in myGroup, or -1 if the user is in none.
std::vector<TeamDefinition*> SeasonManager::sortSeasonEM(const SeasonDefinition& season,
                                                         const TeamDefinition* selectedTeam1,
                                                         int32_t& myGroup) {
  myGroup = -1;
  std::vector<TeamDefinition*> all;
  for (int32_t g = 0; g < season.groupPhase.groups; ++g) {
    std::vector<TeamDefinition*> group = sortGroupEM(season, selectedTeam1, g);
    if (IndexOf(group, selectedTeam1) >= 0) myGroup = g;
    all.insert(all.end(), group.begin(), group.end());
  }
  return all;
}

TeamDefinition* SeasonManager::GetGroupRank(const std::vector<TeamDefinition*>& sorted,
                                            int32_t group, int32_t rank) {
  // Groups count from 0 and ranks from 1, with four entries per group: group 2, rank 3 is entry 2
  // * 4 + 3 - 1 = 10. A position outside the list gives null.
  const int64_t i = static_cast<int64_t>(group) * 4 + rank - 1;
  return i >= 0 && i < static_cast<int64_t>(sorted.size()) ? sorted[static_cast<size_t>(i)]
                                                           : nullptr;
}

// Picks the team with the most points among those holding the same rank in three groups. The pick
// is then marked as used, so successive calls that share the lists return different teams.
TeamDefinition* SeasonManager::GetGroupRank(const std::vector<TeamDefinition*>& sorted,
                                            int32_t group1, int32_t group2, int32_t group3,
                                            const TeamDefinition* selectedTeam, int32_t rank,
                                            std::vector<const TeamDefinition*>* exclude) {
  TeamDefinition* c[3] = {GetGroupRank(sorted, group1, rank), GetGroupRank(sorted, group2, rank),
                          GetGroupRank(sorted, group3, rank)};
  // A team picked before is passed over even when it has no points to zero.
  if (exclude)
    for (TeamDefinition*& t : c)
      if (t && std::find(exclude->begin(), exclude->end(), t) != exclude->end()) t = nullptr;
  // A missing candidate ranks below any real one; if all three are missing, the first test passes
  // and the result is null.
  auto points = [](const TeamDefinition* t) { return t ? t->points : INT32_MIN; };
  TeamDefinition* chosen;
  // On equal points the earlier group wins: 4, 3 and 4 points choose the first.
  if (points(c[0]) >= points(c[1]) && points(c[0]) >= points(c[2]))
    chosen = c[0];
  else if (points(c[1]) >= points(c[0]) && points(c[1]) >= points(c[2]))
    chosen = c[1];
  else
    chosen = c[2];
  if (!chosen) return nullptr;
  // The user's team takes the pick when level on points with the chosen one.
  for (TeamDefinition* t : c)
    if (t && t != chosen && SameTeam(t, selectedTeam) && t->points == chosen->points) chosen = t;
  // Lowers the team for later picks. Only the object changes; the stored points come back with the
  // next LoadStanding.
  chosen->points = 0;
  if (exclude) exclude->push_back(chosen);
  return chosen;
}
