/*
 * Passes the match's reports and questions on to hooks that may be unconnected. Events,
 * achievements and results are stored and logged first and then handed to their hook, so a hook
 * already finds its own call in the lists. The other calls do nothing, or answer 0 or false, when
 * their hook is empty. The lists last as long as the program, so Reset must run between matches
 * that should not see each other's entries.
 */
#include "match/MatchServices.h"

#include "platform/io/Log.h"

namespace MatchServices {
// The list is created on first use, so it is ready however early the first call comes.
std::vector<Event>& events() {
  static std::vector<Event> e;
  return e;
}

std::vector<std::string>& achievements() {
  static std::vector<std::string> a;
  return a;
}

void LogEvent(const std::string& name, const EventData& data, const std::string& action,
              const std::string& label) {
  Event e{name, data, action, label};
  events().push_back(e);
  std::string text = "+++ event " + name;
  // The map iterates in key order, so the log line is the same whatever order the data was filled
  // in. Action and label reach the hook and the list but not the log.
  for (const auto& [k, v] : data) text += " " + k + "=" + v;
  Log::Info(text);
  if (logEvent) logEvent(e);
}

void UnlockAchievement(const std::string& id) {
  achievements().push_back(id);
  Log::Info("+++ achievement " + id);
  if (unlockAchievement) unlockAchievement(id);
}

int QualityLevel() {
  return qualityLevel ? qualityLevel() : 0;
}

void StopMenuMusic() {
  if (stopMenuMusic) stopMenuMusic();
}

void AttachAudioListener(GameObject* listener) {
  if (attachAudioListener) attachAudioListener(listener);
}

std::vector<MatchResult>& results() {
  static std::vector<MatchResult> r;
  return r;
}

void MatchEnded(const MatchResult& result) {
  results().push_back(result);
  Log::Info("+++ result " + std::to_string(result.score[1]) + ":" +
            std::to_string(result.score[2]));
  if (matchEnded) matchEnded(result);
}

void PartyGoal(const MatchResult& result, int32_t team) {
  if (partyGoal) partyGoal(result, team);
}

bool KnockoutPhase(const SeasonDefinition& season, const TeamDefinition* team) {
  return knockoutPhase && knockoutPhase(season, team);
}

bool CompetitionWon(const MatchResult& result) {
  return competitionWon && competitionWon(result);
}

// Also drops the subscribers of both engine events, so whoever needs them must connect again.
void Reset() {
  events().clear();
  achievements().clear();
  results().clear();
  logEvent = nullptr;
  competitionWon = nullptr;
  unlockAchievement = nullptr;
  qualityLevel = nullptr;
  stopMenuMusic = nullptr;
  attachAudioListener = nullptr;
  matchEnded = nullptr;
  partyGoal = nullptr;
  knockoutPhase = nullptr;
  onShowInterstitial.Clear();
  onControllerDisconnected.Clear();
}
}  // namespace MatchServices
