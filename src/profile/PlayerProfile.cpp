/*
 * Owns the loaded content and offers it to the game as plain pointer lists, along with the current
 * selections and options. Initialize takes content handed over earlier or loads the folder itself,
 * and both ways end in SetContent, which rebuilds the lists. Options and season state live in
 * GameStore under keys made from the game mode's prefix or the season's name. The ranking
 * functions compare the party players' stored scores.
 */
#include "profile/PlayerProfile.h"

#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "profile/ContentLoader.h"
#include "profile/GameStore.h"

namespace {
// A prefix "Cup" and the name "Time" give "Cup.Time", so each prefix has its own set of options.
std::string OptionKey(const GameModeDefinition& m, const char* name) {
  return m.gameSettingsStorageKeyPrefix + "." + name;
}
}  // namespace

void PlayerProfile::Initialize() {
  playersTeam.fill(GameTeam::NotSet);
  // A repeated call resets only the player slots; the content and the pointers into it stay as
  // they are.
  if (content_) return;
  const std::filesystem::path dir = Paths::AssetDir() / "content";
  HandedOver handed = std::move(handedOver_);
  // What was handed over is used at most once. If it belongs to another folder it is dropped and
  // the folder is loaded instead.
  handedOver_ = {};
  if (handed.content && handed.dir == dir) {
    Log::Debug("PlayerProfile: content of '" + dir.string() + "' taken as checked");
    SetContent(std::move(handed.content));
  } else {
    LoadContent(dir);
  }
}

void PlayerProfile::HandOverContent(const std::filesystem::path& dir,
                                    std::unique_ptr<GameContent> content) {
  handedOver_ = {dir, std::move(content)};
}

void PlayerProfile::SetContent(std::unique_ptr<GameContent> content) {
  // This destroys the previous records, so every list and selection pointing into them has to be
  // emptied below, also when the new content is null.
  content_ = std::move(content);
  seasonDefinitions.clear();
  teamDefinitions.clear();
  gameModeDefinitions.clear();
  partyPlayers.clear();
  selectedGameModeDefinition = nullptr;
  selectedTeam1 = selectedTeam2 = nullptr;
  partyPlayer = nullptr;
  if (!content_) return;
  for (auto& s : content_->seasons) seasonDefinitions.push_back(s.get());
  for (auto& t : content_->teams) teamDefinitions.push_back(t.get());
  for (auto& g : content_->gameModes) gameModeDefinitions.push_back(g.get());
  for (auto& p : content_->partyPlayers) partyPlayers.push_back(p.get());
}

bool PlayerProfile::LoadContent(const std::filesystem::path& dir) {
  contentIssues_.clear();
  auto content = ContentLoader::LoadAndCheck(dir, contentIssues_);
  if (!content) {
    for (const ContentIssue& issue : contentIssues_) Log::Error("PlayerProfile: " + issue.text());
    Log::Error("PlayerProfile: content in '" + dir.string() + "' refused");
    // Refused content also removes what was loaded before. The issues stay in `contentIssues_`
    // until the next load.
    SetContent(nullptr);
    return false;
  }
  SetContent(std::move(content));
  return true;
}

void PlayerProfile::LoadGameOptionsForGameMode(const GameModeDefinition& m) {
  level = GameStore::GetInt(OptionKey(m, "Difficulty"), 0);
  autoRun = GameStore::GetBool(OptionKey(m, "AutoRun"), false);
  time = GameStore::GetInt(OptionKey(m, "Time"), 0);
  teamColors[0] = GameStore::GetInt(OptionKey(m, "TeamColors1"), 0);
  teamColors[1] = GameStore::GetInt(OptionKey(m, "TeamColors2"), 0);
}

void PlayerProfile::SaveGameOptionsForGameMode(const GameModeDefinition& m) {
  GameStore::SetInt(OptionKey(m, "Difficulty"), level);
  GameStore::SetBool(OptionKey(m, "AutoRun"), autoRun);
  GameStore::SetInt(OptionKey(m, "Time"), time);
  GameStore::SetInt(OptionKey(m, "TeamColors1"), teamColors[0]);
  GameStore::SetInt(OptionKey(m, "TeamColors2"), teamColors[1]);
  // The season setters below do not call Save; their values stay in the table until something else
  // does.
  GameStore::Save();
}

void PlayerProfile::LoadGameOptionsForCurrentGameMode() {
  if (!selectedGameModeDefinition) {
    Log::Warning("PlayerProfile: no game mode selected, options not loaded");
    return;
  }
  LoadGameOptionsForGameMode(*selectedGameModeDefinition);
}

void PlayerProfile::SaveGameOptionsForCurrentGameMode() {
  if (!selectedGameModeDefinition) {
    Log::Warning("PlayerProfile: no game mode selected, options not saved");
    return;
  }
  SaveGameOptionsForGameMode(*selectedGameModeDefinition);
}

TeamDefinition* PlayerProfile::GetTeamByUniqueId(int32_t uniqueId) const {
  for (TeamDefinition* t : teamDefinitions)
    if (t->no == uniqueId) return t;
  return nullptr;
}

SeasonDefinition* PlayerProfile::GetSeasonByName(const std::string& seasonName) const {
  for (SeasonDefinition* s : seasonDefinitions)
    if (s->seasonName == seasonName) return s;
  return nullptr;
}

bool PlayerProfile::IsSeasonRunning(const SeasonDefinition& season) const {
  // The key uses the season's name, not its asset name, so changing the name in the content loses
  // the stored flag.
  return GameStore::GetBool("SeasonRunning." + season.seasonName, false);
}

void PlayerProfile::SetSeasonRunning(const SeasonDefinition& season, bool isRunning) {
  GameStore::SetBool("SeasonRunning." + season.seasonName, isRunning);
}

void PlayerProfile::SetLastPlayedSeason(const SeasonDefinition& season,
                                        const GameModeDefinition& gameMode) {
  GameStore::SetString(OptionKey(gameMode, "SeasonLastPlayed"), season.seasonName);
}

std::optional<std::string> PlayerProfile::GetLastPlayedSeason(
    const GameModeDefinition& gameMode) const {
  return GameStore::GetString(OptionKey(gameMode, "SeasonLastPlayed"));
}

void PlayerProfile::SetSeasonTeam(const SeasonDefinition& season,
                                  const GameModeDefinition& gameMode, const TeamDefinition& team) {
  GameStore::SetInt(gameMode.gameSettingsStorageKeyPrefix + "." + season.seasonName + ".Team",
                    team.no);
}

int32_t PlayerProfile::GetSeasonTeam(const SeasonDefinition& season,
                                     const GameModeDefinition& gameMode) const {
  // -1 means no team was stored; it lies outside the valid team numbers 1-998.
  return GameStore::GetInt(
      gameMode.gameSettingsStorageKeyPrefix + "." + season.seasonName + ".Team", -1);
}

void PlayerProfile::ResetSeason(SeasonDefinition& season) {
  if (resetSeasonProgressHook)
    resetSeasonProgressHook(season);
  else
    Log::Warning("PlayerProfile: no competition logic to reset " + season.seasonName);
  // The flag is cleared whether or not a hook was there to reset the progress.
  SetSeasonRunning(season, false);
}

glm::vec4 PlayerProfile::GetTeamColor(int teamIndex) const {
  const glm::vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  if (teamIndex != 0 && teamIndex != 1) return white;
  const TeamDefinition* team = teamIndex == 0 ? selectedTeam1 : selectedTeam2;
  if (!team) return white;  // no team chosen yet: nothing to colour
  glm::vec4 pants, shirt, socks;
  // 0 and 1 pick the team's own shirts, 2 and 3 the calculated alternatives, and any other stored
  // value gives black.
  switch (teamColors[teamIndex]) {
    case 0:
      return team->colShirt1;
    case 1:
      return team->colShirt2;
    case 2:
      // The call fills three colours in the order pants, shirt, socks; only the shirt is used.
      team->CalcAlternativeColor1(pants, shirt, socks);
      return shirt;
    case 3:
      team->CalcAlternativeColor2(pants, shirt, socks);
      return shirt;
    default:
      return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
}

int PlayerProfile::ComputeRankingTotal(const PartyPlayer& thisPlayer) const {
  const int32_t mine = thisPlayer.scoreTotal();
  // The rank is one more than the number of strictly better players, so ties share it: 230, 230
  // and 120 rank 1, 1 and 3.
  int rank = 1;
  for (const PartyPlayer* p : partyPlayers)
    if (p->lastRoundPlayed() > 0 && p->isEnabled() && p->scoreTotal() > mine) ++rank;
  return rank;
}

int PlayerProfile::ComputeRankingRound(const PartyPlayer& thisPlayer) const {
  const int32_t mine = thisPlayer.scoreRound();
  int rank = 1;
  // Players still to play in this round are left out, since their round score is not settled yet.
  for (const PartyPlayer* p : partyPlayers)
    if (p->lastRoundPlayed() > 0 && p->isEnabled() && !p->toPlay && p->scoreRound() > mine) ++rank;
  return rank;
}
