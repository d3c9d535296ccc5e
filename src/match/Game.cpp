/*
 * Gives the match its static state and the small time, pause, sound and random helpers that the
 * rules and the AI call. Pause has no flag of its own: SetPause writes the global time scale and
 * IsPause reads it back, so a scale of 0 set elsewhere also counts as paused. Recordable sounds go
 * to the recordAudioClip hook first, if one is set, then to the player; ResetStatics drops that
 * hook.
 */
#include "match/Game.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"
#include "platform/util/Random.h"

Recorder* Game::recorder = nullptr;
float Game::time = 0.0f;
bool Game::playbackModeActive = false;
std::function<void(const AudioClipPtr&, float)> Game::recordAudioClip;

float Game::deltaTime() {
  return Time::deltaTime();
}

float Game::deltaTimeFactor() {
  // 1.0 for a frame of 1/60 s, 2.0 for one of 1/30 s.
  return Time::deltaTime() * 60.0f;
}

void Game::SetPause(bool pause) {
  Time::setTimeScale(pause ? 0.0f : 1.0f);
}

bool Game::IsPause() {
  return Time::timeScale() == 0.0f;
}

void Game::PlayRecordableAudioClip(const AudioClipPtr& clip, const glm::vec3& /*pos*/,
                                   float volume) {
  if (!clip) return;
  if (recordAudioClip) recordAudioClip(clip, volume);
  Application::current().audio().Play(clip, std::clamp(volume, 0.0f, 1.0f), 1.0f, false, 0.0f);
}

void Game::PlayUnrecordedAudioClip(const AudioClipPtr& clip) {
  if (clip) Application::current().audio().Play(clip, 1.0f, 1.0f, false, 0.0f);
}

int32_t Game::ControllingUser(int32_t who) const {
  // Free slots hold -1, so without this test -1 would match one.
  if (who < 0) return -1;
  for (int32_t p = 0; p < 4; ++p)
    if (hasCtrl[p] == who) return p;
  return -1;
}

float Game::rnd(float min, float max) {
  return Random::Range(min, max);
}

int32_t Game::rnd(int32_t min, int32_t max) {
  return Random::Range(min, max);
}

float Game::CCRANDOM_0_1() {
  return Random::Range(0.0f, 1.0f);
}

float Game::CCRANDOM_MINUS1_1() {
  return Random::Range(-1.0f, 1.0f);
}

float Game::CC_DEGREES_TO_RADIANS(float deg) {
  return deg * Mathf::PI / 180.0f;
}

void Game::ResetStatics() {
  recorder = nullptr;
  time = 0.0f;
  playbackModeActive = false;
  recordAudioClip = nullptr;
}
