#pragma once
// The application services the match reports to: analytics events,
// achievements, the quality level and the menu music. The match library
// sits beside the services, so it calls them through these hooks; the
// match scene connects them. Without a connection every call is kept here
// and logged, so a headless match still has its effects.
#include <functional>
#include <map>
#include <string>
#include <vector>

class GameObject;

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

// Every event and achievement of the match so far, in order.
std::vector<Event>& events();
std::vector<std::string>& achievements();

void LogEvent(const std::string& name, const EventData& data, const std::string& action = {},
              const std::string& label = {});
void UnlockAchievement(const std::string& id);
int QualityLevel();
void StopMenuMusic();
void AttachAudioListener(GameObject* listener);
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
