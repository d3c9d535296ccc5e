/*
 * Plays background music and interface sounds and keeps the mute switches in step with the store.
 * Initialize() creates the two sources on child objects and applies the stored switches; after
 * that Update() moves the music volume while a fade is under way. One-shot sounds go either
 * through the interface source or straight to the application's audio.
 */
#include "services/GameEngineAudio.h"

#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "services/GameSounds.h"
#include "services/ServiceStore.h"

// Put on the listener's object so that its going clears the service's pointer.
class GameEngineAudioListenerWatch : public Component {
 public:
  void OnDestroy() override {
    // Instantiated() is asked first, so Instance() is called only when a service already exists.
    GameEngineAudio* audio =
        GameEngineAudio::Instantiated() ? GameEngineAudio::Instance() : nullptr;
    // The listener may have moved to another object since; the watch left on the old one must not
    // clear the new pointer.
    if (audio && audio->audioListener_ == gameObject()) audio->audioListener_ = nullptr;
  }
};

namespace {
Routine ClickNextFrame(GameEngineAudio* audio) {
  co_await nextFrame();
  audio->PlayOneShot(audio->clickSound, true);
}
}  // namespace

void GameEngineAudio::Initialize() {
  GameObject* music = GameObject::Create("AudioSourceBackground", gameObject());
  audioSourceBackground = music->AddComponent<AudioSource>();
  audioSourceBackground->loop = true;
  GameObject* ui = GameObject::Create("AudioSourceUI", gameObject());
  audioSourceUI = ui->AddComponent<AudioSource>();
  clickSound = GameSounds::Get("click");
  // The setters write the value back, so a switch missing from the store is stored as false.
  setMuteAllAudio(ServiceStore::GetBool("MuteAllAudio").value_or(false));
  setMuteMusic(ServiceStore::GetBool("MuteMusic").value_or(false));
}

void GameEngineAudio::setMuteAllAudio(bool mute) {
  _muteAllAudio = mute;
  AudioListener::setVolume(mute ? 0.0f : 1.0f);
  ServiceStore::SetBool("MuteAllAudio", mute);
}

void GameEngineAudio::setMuteMusic(bool mute) {
  _muteMusic = mute;
  ServiceStore::SetBool("MuteMusic", mute);
}

void GameEngineAudio::PlayBackgroundMusic() {
  Log::Info("PlayBackgroundMusic");
  if (canPlayBackgroundMusic() && audioSourceBackground) audioSourceBackground->Play();
}

void GameEngineAudio::StopBackgroundMusic() {
  if (audioSourceBackground) audioSourceBackground->Stop();
}

bool GameEngineAudio::IsBackgroundMusicPlaying() const {
  return audioSourceBackground && audioSourceBackground->isPlaying();
}

float GameEngineAudio::backgroundMusicVolume() const {
  return audioSourceBackground ? audioSourceBackground->volume : 0.0f;
}

void GameEngineAudio::SetBackGroundMusicVolume(float volume, float fadeTime) {
  if (!audioSourceBackground) return;
  if (fadeTime == 0.0f) {
    audioFade = false;
    audioSourceBackground->volume = volume;
    audioSourceBackground->ApplyVolume();
    return;
  }
  audioFade = true;
  audioFadeTarget = volume;
  audioFadeTime = fadeTime;
  // The whole distance is kept because Update() takes a fixed share of it per second. From 0.2 to
  // 1.0 with fadeTime 2, a frame of 0.1 s adds 0.8 * 0.1 * 2 = 0.16, and the target is reached
  // after 0.5 s.
  audioFadeDiff = volume - audioSourceBackground->volume;
  audioFadeUp = audioFadeDiff > 0.0f;
}

void GameEngineAudio::Update() {
  if (!audioFade || !audioSourceBackground) return;
  float v = audioSourceBackground->volume + audioFadeDiff * Time::deltaTime() * audioFadeTime;
  // The direction decides which side counts as past the target; the volume is then set to it
  // exactly. A fade with no distance counts as downward and ends on its first update.
  if ((audioFadeUp && v >= audioFadeTarget) || (!audioFadeUp && v <= audioFadeTarget)) {
    v = audioFadeTarget;
    audioFade = false;
  }
  audioSourceBackground->volume = v;
  audioSourceBackground->ApplyVolume();
}

void GameEngineAudio::PlayOneShot(const AudioClipPtr& clip, bool useUIAudioSource) {
  // The scale is 1 only during this call. There must be no return before it is restored, or a
  // paused match would start running.
  float scale = Time::timeScale();
  Time::setTimeScale(1.0f);
  if (useUIAudioSource && audioSourceUI) {
    audioSourceUI->PlayOneShot(clip);
  } else if (clip) {
    // One listener and no panning: a sound at the listener's position is
    // simply heard at full volume.
    Application::current().audio().Play(clip, 1.0f, 1.0f, false, 0.0f);
  }
  Time::setTimeScale(scale);
}

void GameEngineAudio::Click(bool forceImmediately) {
  if (forceImmediately)
    PlayOneShot(clickSound, false);
  else
    StartCoroutine(ClickNextFrame(this));
}

void GameEngineAudio::SetAudioListener(GameObject* listener) {
  audioListener_ = listener;
  // One watch per object is enough, however often the same listener is set.
  if (listener && !listener->GetComponent<GameEngineAudioListenerWatch>())
    listener->AddComponent<GameEngineAudioListenerWatch>();
}
