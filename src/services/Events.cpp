#include "services/Events.h"

// No console back end in this build: every hook is a no-op.

void Events::SendEvent_AmericaTourVictory(const std::string& /*userId*/,
                                          const Guid& /*playerSessionId*/) {}
void Events::SendEvent_BallPosession(const std::string& /*userId*/,
                                     const Guid& /*playerSessionId*/) {}
void Events::SendEvent_NorvellaneCupVictory(const std::string& /*userId*/,
                                            const Guid& /*playerSessionId*/) {}
void Events::SendEvent_EuropeanTourVictory(const std::string& /*userId*/,
                                           const Guid& /*playerSessionId*/) {}
void Events::SendEvent_FirstGoal(const std::string& /*userId*/, const Guid& /*playerSessionId*/) {}
void Events::SendEvent_FirstWin(const std::string& /*userId*/, const Guid& /*playerSessionId*/) {}
void Events::SendEvent_FiveGoalsInOneGame(const std::string& /*userId*/,
                                          const Guid& /*playerSessionId*/) {}
void Events::SendEvent_France2016Victory(const std::string& /*userId*/,
                                         const Guid& /*playerSessionId*/) {}
void Events::SendEvent_FullSeasonVictory(const std::string& /*userId*/,
                                         const Guid& /*playerSessionId*/) {}
void Events::SendEvent_GermanLeagueVictory(const std::string& /*userId*/,
                                           const Guid& /*playerSessionId*/) {}
void Events::SendEvent_MediumSeasonVictory(const std::string& /*userId*/,
                                           const Guid& /*playerSessionId*/) {}
void Events::SendEvent_PenaltyGoal(const std::string& /*userId*/, const Guid& /*playerSessionId*/) {
}
void Events::SendEvent_ShortSeasonVictory(const std::string& /*userId*/,
                                          const Guid& /*playerSessionId*/) {}
void Events::SendEvent_SpanishLeagueVictory(const std::string& /*userId*/,
                                            const Guid& /*playerSessionId*/) {}
void Events::SendEvent_ThreeGoalsInOneGame(const std::string& /*userId*/,
                                           const Guid& /*playerSessionId*/) {}
void Events::SendEvent_UKLeagueVictory(const std::string& /*userId*/,
                                       const Guid& /*playerSessionId*/) {}
void Events::SendEvent_USLeagueVictory(const std::string& /*userId*/,
                                       const Guid& /*playerSessionId*/) {}
void Events::SendEvent_WomensCupVictory(const std::string& /*userId*/,
                                        const Guid& /*playerSessionId*/) {}
void Events::SendGameProgress(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                              float /*CompletionPercent*/) {}
void Events::SendPageAction(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                            std::int32_t /*ActionTypeId*/, std::int32_t /*ActionInputMethodId*/,
                            const std::string& /*Page*/, const std::string& /*TemplateId*/,
                            const std::string& /*DestinationPage*/,
                            const std::string& /*Content*/) {}
void Events::SendPageView(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                          const std::string& /*Page*/, const std::string& /*RefererPage*/,
                          std::int32_t /*PageTypeId*/, const std::string& /*PageTags*/,
                          const std::string& /*TemplateId*/, const std::string& /*Content*/) {}
void Events::SendPlayerDefeated(const std::string& /*userId*/, std::int64_t /*SectionId*/,
                                const Guid& /*playerSessionId*/,
                                const std::string& /*MultiplayerCorrelationId*/,
                                std::int64_t /*GameplayModeId*/, std::int64_t /*DifficultyLevelId*/,
                                const Guid& /*RoundId*/, std::int64_t /*PlayerRoleId*/) {}
void Events::SendPlayerSessionStart(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                                    const std::string& /*MultiplayerCorrelationId*/,
                                    std::int32_t /*GameplayModeId*/,
                                    std::int32_t /*DifficultyLevelId*/) {}
void Events::SendPlayerSessionResume(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                                     const std::string& /*MultiplayerCorrelationId*/,
                                     std::int32_t /*GameplayModeId*/,
                                     std::int32_t /*DifficultyLevelId*/) {}
void Events::SendPlayerSessionPause(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                                    const std::string& /*MultiplayerCorrelationId*/) {}
void Events::SendPlayerSessionEnd(const std::string& /*userId*/, const Guid& /*playerSessionId*/,
                                  const std::string& /*MultiplayerCorrelationId*/,
                                  std::int32_t /*GameplayModeId*/,
                                  std::int32_t /*DifficultyLevelId*/,
                                  std::int32_t /*ExitStatusId*/) {}
void Events::SendSectionEnd(const std::string& /*userId*/, std::int32_t /*SectionId*/,
                            const Guid& /*playerSessionId*/,
                            const std::string& /*MultiplayerCorrelationId*/,
                            std::int32_t /*GameplayModeId*/, std::int32_t /*DifficultyLevelId*/,
                            std::int32_t /*ExitStatusId*/) {}
