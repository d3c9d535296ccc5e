#pragma once
// The application services the match reports to: analytics events,
// achievements, the quality level, the menu music, and the competition logic
// and party bookkeeping that take the match's result. The match library sits
// beside the services and the competition logic, so it calls them through
// these hooks; the match scene connects them. Without a connection every call
// is kept here and logged, so a headless match still has its effects.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "competitions/records/MatchResult.h"

class GameObject;
struct SeasonDefinition;
struct TeamDefinition;

namespace MatchServices {
using EventData = std::map<std::string, std::string>;
struct Event {
  std::string name;
  EventData data;
  std::string action, label;
};

inline std::function<void(const Event&)> logEvent;
inline std::function<void(const std::string& id)> unlockAchievement;
inline std::function<int()> qualityLevel;
inline std::function<void()> stopMenuMusic;
// Makes the match's listener the audio service's one, background at full volume.
inline std::function<void(GameObject* listener)> attachAudioListener;
// The final whistle's result, once per match: the competition logic records it.
inline std::function<void(const MatchResult&)> matchEnded;
// A goal of a party match (team 1 or 2), with the result so far.
inline std::function<void(const MatchResult&, int32_t team)> partyGoal;
// Whether the selected team's next match of the competition is a knock-out one.
inline std::function<bool(const SeasonDefinition&, const TeamDefinition* team)> knockoutPhase;
// Asked after matchEnded: whether this result won the user's team its competition
// (a cup's final, a league's last match day with the title).
inline std::function<bool(const MatchResult&)> competitionWon;

// Every event and achievement of the match so far, in order.
std::vector<Event>& events();
std::vector<std::string>& achievements();
// Every result handed over at a final whistle so far, in order.
std::vector<MatchResult>& results();

void LogEvent(const std::string& name, const EventData& data, const std::string& action = {},
              const std::string& label = {});
void UnlockAchievement(const std::string& id);
int QualityLevel();
void StopMenuMusic();
void AttachAudioListener(GameObject* listener);
void MatchEnded(const MatchResult& result);
void PartyGoal(const MatchResult& result, int32_t team);
// False without a connection: no overtime.
bool KnockoutPhase(const SeasonDefinition& season, const TeamDefinition* team);
// False without a connection: no title celebration.
bool CompetitionWon(const MatchResult& result);
// Forgets the kept calls and the connections.
void Reset();
}  // namespace MatchServices

#include "engine/base/GameEngineEvent.h"

namespace MatchServices {
// Raised by the advertising service before an interstitial covers the match,
// and by the input service when a controller goes away.
inline GameEngineEvent onShowInterstitial;
inline GameEngineEvent onControllerDisconnected;
}  // namespace MatchServices
