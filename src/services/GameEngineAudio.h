#pragma once
// The audio service: the background music and interface sources, the two
// mute switches (kept in the store), the button click and one-shot sounds
// that play at normal speed even while the match is paused.
#include "engine/base/GameEngineSingleton.h"
#include "platform/audio/AudioClip.h"

class AudioSource;
class GameObject;

class GameEngineAudio : public GameEngineSingleton<GameEngineAudio> {
 public:
  bool muteAllAudio() const { return _muteAllAudio; }
  // Also sets the listener's volume (0 when muted) and writes "MuteAllAudio".
  void setMuteAllAudio(bool mute);
  bool muteMusic() const { return _muteMusic; }
  // Writes "MuteMusic"; music already playing goes on until stopped.
  void setMuteMusic(bool mute);
  bool canPlayBackgroundMusic() const { return !_muteAllAudio && !_muteMusic; }

  // Starts the background source (its clip set by the menus) unless muted.
  void PlayBackgroundMusic();
  void StopBackgroundMusic();
  bool IsBackgroundMusicPlaying() const;
  // Sets the background volume at once (fadeTime 0) or fades to it over
  // 1 / fadeTime seconds.
  void SetBackGroundMusicVolume(float volume, float fadeTime);
  float backgroundMusicVolume() const;

  // Plays a clip once, on the interface source or at the listener.
  void PlayOneShot(const AudioClipPtr& clip, bool useUIAudioSource);
  // The button click: now, or on the interface source in the next frame.
  void Click(bool forceImmediately = false);

  // The scene's listener (the match's, or a GameEngineAudioSetAudioListener's);
  // forgotten by itself when that object goes.
  void SetAudioListener(GameObject* listener);
  GameObject* audioListener() const { return audioListener_; }

  AudioClipPtr clickSound;
  AudioSource* audioSourceBackground = nullptr;
  AudioSource* audioSourceUI = nullptr;

  bool audioFade = false;
  float audioFadeTarget = 0.0f;
  float audioFadeTime = 0.0f;
  bool audioFadeUp = false;
  float audioFadeDiff = 0.0f;

  void Update() override;

 protected:
  void Initialize() override;

 private:
  friend class GameEngineAudioListenerWatch;
  bool _muteAllAudio = false;
  bool _muteMusic = false;
  GameObject* audioListener_ = nullptr;
};
