#pragma once
// The set-up of the next match (mode, teams, kits, options, who plays which
// side) and its outcome, plus the authored lists of teams, competitions,
// game-mode entries and party participants. A service that lives all run.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/base/GameEngineSingleton.h"
#include "profile/GameContent.h"
#include "profile/GameTeam.h"
#include "profile/PartyPlayer.h"

class PlayerProfile : public GameEngineSingleton<PlayerProfile> {
 public:
  std::vector<SeasonDefinition*> seasonDefinitions;
  std::vector<TeamDefinition*> teamDefinitions;
  std::vector<GameModeDefinition*> gameModeDefinitions;
  std::string returnToMenuAfterGame;
  GameModeDefinition* selectedGameModeDefinition = nullptr;
  TeamDefinition* selectedTeam1 = nullptr;
  TeamDefinition* selectedTeam2 = nullptr;
  std::array<int32_t, 2> teamColors{0, 0};  // 0 first kit, 1 second, 2 and 3 alternatives
  bool demo = false;
  int32_t level = 0;  // 0 Easy, 1 Normal, 2 Hard, 3 Pro
  bool autoRun = false;
  int32_t time = 0;  // 0-4: 4, 6, 8, 16 or 2 real minutes
  bool homeMatch = false;
  std::vector<PartyPlayer*> partyPlayers;
  PartyPlayer* partyPlayer = nullptr;
  int32_t players = 0;
  std::array<GameTeam, 4> playersTeam{};

  // Replaces the lists with content already loaded and checked.
  void SetContent(std::unique_ptr<GameContent> content);
  // Loads and checks the content folder; on any issue keeps the lists empty,
  // logs every issue and returns false.
  bool LoadContent(const std::filesystem::path& dir);
  bool contentLoaded() const { return content_ != nullptr; }
  // Content of `dir` already loaded and checked before the profile exists (the
  // windowed game checks it before it starts): the profile made next takes it
  // instead of loading that folder again.
  static void HandOverContent(const std::filesystem::path& dir,
                              std::unique_ptr<GameContent> content);
  // The issues of the last failed LoadContent.
  const std::vector<ContentIssue>& contentIssues() const { return contentIssues_; }

  void LoadGameOptionsForGameMode(const GameModeDefinition& gameMode);
  void SaveGameOptionsForGameMode(const GameModeDefinition& gameMode);
  void LoadGameOptionsForCurrentGameMode();
  void SaveGameOptionsForCurrentGameMode();

  TeamDefinition* GetTeamByUniqueId(int32_t uniqueId) const;
  SeasonDefinition* GetSeasonByName(const std::string& seasonName) const;

  bool IsSeasonRunning(const SeasonDefinition& season) const;
  void SetSeasonRunning(const SeasonDefinition& season, bool isRunning);
  void SetLastPlayedSeason(const SeasonDefinition& season, const GameModeDefinition& gameMode);
  std::optional<std::string> GetLastPlayedSeason(const GameModeDefinition& gameMode) const;
  void SetSeasonTeam(const SeasonDefinition& season, const GameModeDefinition& gameMode,
                     const TeamDefinition& team);
  int32_t GetSeasonTeam(const SeasonDefinition& season, const GameModeDefinition& gameMode) const;
  // Resets the competition's progress and marks it not running; does not save.
  void ResetSeason(SeasonDefinition& season);

  // The shirt colour of side 0 or 1; white for any other side, black for an unknown kit.
  glm::vec4 GetTeamColor(int teamIndex) const;

  int ComputeRankingTotal(const PartyPlayer& thisPlayer) const;
  int ComputeRankingRound(const PartyPlayer& thisPlayer) const;

  void ApplyPatch() {}

  // The competition logic's reset of a season's records; the competition
  // logic connects it when it starts.
  static inline std::function<void(SeasonDefinition&)> resetSeasonProgressHook;

 protected:
  void Initialize() override;

 private:
  std::unique_ptr<GameContent> content_;
  std::vector<ContentIssue> contentIssues_;
  struct HandedOver {
    std::filesystem::path dir;
    std::unique_ptr<GameContent> content;
  };
  static inline HandedOver handedOver_;
};
