/*
 * Declares static functions for telemetry, so a call needs no object and the class holds no state
 * that would tie one call to another. The kind of event is told by the function chosen, and the
 * arguments carry the details. Some hooks are plain milestones with just the two ids, others
 * describe progress, pages, a defeat, or the start, pause, resume and end of a session or section.
 * Many neighbouring parameters have the same type, so the compiler does not notice when two of
 * them are swapped.
 */
#pragma once
// Telemetry hooks of the console builds, empty on purpose. Each takes the user
// id and the player-session id first. Nothing in the game calls them and this
// build sends nothing: they exist so that a console back end has its place.
// The game's analytics events go through GameEngineAnalytics, not here.
#include <array>
#include <cstdint>
#include <string>

// A Guid is 16 raw bytes with no text form of its own. Declared without an initializer its bytes
// are indeterminate; write Guid id{} to start from zeros.
class Events {
 public:
  using Guid = std::array<std::uint8_t, 16>;

  // The milestone hooks from here to SendEvent_WomensCupVictory share one signature. A call to the
  // wrong one still compiles, so check the name at the call site.
  static void SendEvent_AmericaTourVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_BallPosession(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_NorvellaneCupVictory(const std::string& userId,
                                             const Guid& playerSessionId);
  static void SendEvent_EuropeanTourVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_FirstGoal(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_FirstWin(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_FiveGoalsInOneGame(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_France2016Victory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_FullSeasonVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_GermanLeagueVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_MediumSeasonVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_PenaltyGoal(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_ShortSeasonVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_SpanishLeagueVictory(const std::string& userId,
                                             const Guid& playerSessionId);
  static void SendEvent_ThreeGoalsInOneGame(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_UKLeagueVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_USLeagueVictory(const std::string& userId, const Guid& playerSessionId);
  static void SendEvent_WomensCupVictory(const std::string& userId, const Guid& playerSessionId);

  // The float allows fractions of a percent, and the signature itself enforces no range.
  static void SendGameProgress(const std::string& userId, const Guid& playerSessionId,
                               float CompletionPercent);
  // Two integers and then four texts follow the ids. Swapping ActionTypeId with
  // ActionInputMethodId, or Page with TemplateId, compiles without a warning.
  static void SendPageAction(const std::string& userId, const Guid& playerSessionId,
                             std::int32_t ActionTypeId, std::int32_t ActionInputMethodId,
                             const std::string& Page, const std::string& TemplateId,
                             const std::string& DestinationPage, const std::string& Content);
  // Here TemplateId comes after PageTags, whereas in SendPageAction it directly follows Page, so
  // an argument list cannot be copied from one to the other.
  static void SendPageView(const std::string& userId, const Guid& playerSessionId,
                           const std::string& Page, const std::string& RefererPage,
                           std::int32_t PageTypeId, const std::string& PageTags,
                           const std::string& TemplateId, const std::string& Content);
  // The section id comes before the session id here, as the console service orders them.
  static void SendPlayerDefeated(const std::string& userId, std::int64_t SectionId,
                                 const Guid& playerSessionId,
                                 const std::string& MultiplayerCorrelationId,
                                 std::int64_t GameplayModeId, std::int64_t DifficultyLevelId,
                                 const Guid& RoundId, std::int64_t PlayerRoleId);
  // Mode and difficulty are 32 bits wide here but 64 in SendPlayerDefeated. A 64-bit id kept for
  // that call would be narrowed when passed here.
  static void SendPlayerSessionStart(const std::string& userId, const Guid& playerSessionId,
                                     const std::string& MultiplayerCorrelationId,
                                     std::int32_t GameplayModeId, std::int32_t DifficultyLevelId);
  // Same parameter list as SendPlayerSessionStart, so only the name tells a resume from a start.
  static void SendPlayerSessionResume(const std::string& userId, const Guid& playerSessionId,
                                      const std::string& MultiplayerCorrelationId,
                                      std::int32_t GameplayModeId, std::int32_t DifficultyLevelId);
  // A pause carries no mode or difficulty, while the matching resume needs both.
  static void SendPlayerSessionPause(const std::string& userId, const Guid& playerSessionId,
                                     const std::string& MultiplayerCorrelationId);
  // Three 32-bit ids stand side by side at the end; their order is mode, difficulty, exit status.
  static void SendPlayerSessionEnd(const std::string& userId, const Guid& playerSessionId,
                                   const std::string& MultiplayerCorrelationId,
                                   std::int32_t GameplayModeId, std::int32_t DifficultyLevelId,
                                   std::int32_t ExitStatusId);
  // SectionId is again the second argument, but with 32 bits instead of the 64 in
  // SendPlayerDefeated.
  static void SendSectionEnd(const std::string& userId, std::int32_t SectionId,
                             const Guid& playerSessionId,
                             const std::string& MultiplayerCorrelationId,
                             std::int32_t GameplayModeId, std::int32_t DifficultyLevelId,
                             std::int32_t ExitStatusId);
};
