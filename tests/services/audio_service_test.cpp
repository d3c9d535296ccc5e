/*
 * Checks the audio service on a null audio device, which records what is played, so results are
 * read from played(), the listener volume and the time scale. Deferred clicks, fades and object
 * destruction take effect as the app is stepped. The mute switches are followed across Restart(),
 * after which Instance() is fetched again. The last test covers FPSLimiter, which works on the
 * app's target frame rate.
 */
#include <gtest/gtest.h>

#include "audio_service_fixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "services/FPSLimiter.h"
#include "services/GameEngineAudioSetAudioListener.h"
#include "services/GameSounds.h"

namespace {
// Remembers the time scale at the moment each sound starts.
class ScaleWatchingDevice : public NullAudioDevice {
 public:
  VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
               float delay) override {
    // Recorded before the call is passed on, so scales[i] belongs to played()[i].
    scales.push_back(Time::timeScale());
    return NullAudioDevice::Play(clip, volume, pitch, loop, delay);
  }
  std::vector<float> scales;
};

// The cast is unchecked: it holds only while the app's device is a NullAudioDevice or derived from
// it.
NullAudioDevice& Device() {
  return static_cast<NullAudioDevice&>(Application::current().audio());
}
}  // namespace

TEST_F(AudioQualityTest, StartTakesBothSwitchesFromTheStore) {
  struct Case {
    bool storeAll, storeMusic;
    bool muteAll, muteMusic;
  } cases[] = {{false, false, false, false},
               {true, false, true, false},
               {false, true, false, true},
               {true, true, true, true}};
  for (const Case& c : cases) {
    store().setBool("MuteAllAudio", c.storeAll);
    store().setBool("MuteMusic", c.storeMusic);
    Restart();
    GameEngineAudio* audio = GameEngineAudio::Instance();
    EXPECT_EQ(audio->muteAllAudio(), c.muteAll);
    EXPECT_EQ(audio->muteMusic(), c.muteMusic);
    // Music needs both switches off, while the listener volume follows muteAll alone: with just
    // MuteMusic stored it stays 1.
    EXPECT_EQ(audio->canPlayBackgroundMusic(), !c.muteAll && !c.muteMusic);
    EXPECT_EQ(AudioListener::volume(), c.muteAll ? 0.0f : 1.0f);
  }
}

TEST_F(AudioQualityTest, FirstStartIsUnmutedAndSwitchesAreWrittenToTheStore) {
  GameEngineAudio* audio = GameEngineAudio::Instance();
  EXPECT_FALSE(audio->muteAllAudio());
  EXPECT_FALSE(audio->muteMusic());
  audio->setMuteAllAudio(true);
  audio->setMuteMusic(true);
  // The first test uses these keys as MuteAllAudio and MuteMusic; other letter cases find them
  // too.
  EXPECT_TRUE(store().getBool("muteallaudio"));
  EXPECT_TRUE(store().getBool("MUTEMUSIC"));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  Restart();
  EXPECT_TRUE(GameEngineAudio::Instance()->muteAllAudio());
  EXPECT_TRUE(GameEngineAudio::Instance()->muteMusic());
}

TEST_F(AudioQualityTest, MutedMusicDoesNotStartAndUnmutedMusicDoes) {
  GameEngineAudio* audio = GameEngineAudio::Instance();
  audio->audioSourceBackground->clip = GameSounds::Get("music_menu");
  LogCapture cap;
  audio->setMuteAllAudio(true);
  audio->PlayBackgroundMusic();
  EXPECT_FALSE(audio->IsBackgroundMusicPlaying());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // The log line is written even when muting keeps the music from starting.
  EXPECT_EQ(cap.Count("PlayBackgroundMusic"), 1);

  audio->setMuteAllAudio(false);
  audio->PlayBackgroundMusic();
  EXPECT_TRUE(audio->IsBackgroundMusicPlaying());
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  app->StepFrames(120);
  EXPECT_TRUE(audio->IsBackgroundMusicPlaying());  // it loops

  // Stopped first, so that the check below sees a refused start and not the music from before.
  audio->StopBackgroundMusic();
  audio->setMuteMusic(true);
  audio->PlayBackgroundMusic();
  EXPECT_FALSE(audio->IsBackgroundMusicPlaying());
}

TEST_F(AudioQualityTest, ClickDuringAPauseSoundsAtNormalSpeedAndThePauseStays) {
  auto device = std::make_unique<ScaleWatchingDevice>();
  // The app takes ownership of the device; this raw pointer stays valid as long as the app keeps
  // it.
  ScaleWatchingDevice* watch = device.get();
  app->SetAudioDevice(std::move(device));
  GameEngineAudio* audio = GameEngineAudio::Instance();
  Time::setTimeScale(0.0f);

  // Click(false) waits for the next frame and Click(true) plays inside the call. Both have the
  // time scale at 1 during Play() and put the pause's 0 back afterwards.
  audio->Click(false);
  EXPECT_TRUE(watch->played().empty());  // next frame
  app->Step();
  ASSERT_EQ(watch->played().size(), 1u);
  EXPECT_EQ(watch->played()[0].clip, "click");
  EXPECT_EQ(watch->scales[0], 1.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  app->Step();
  EXPECT_EQ(watch->played().size(), 1u);  // once

  audio->Click(true);
  ASSERT_EQ(watch->played().size(), 2u);  // at once
  EXPECT_EQ(watch->scales[1], 1.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // A one-shot keeps its own speed: over in real time although time stands.
  VoiceId v = watch->Play(audio->clickSound, 1, 1, false, 0);
  // Six frames at 1/60 s are 0.1 s, enough for the click to end.
  app->StepFrames(6);
  EXPECT_FALSE(watch->IsPlaying(v));
}

TEST_F(AudioQualityTest, OneShotsGoToTheInterfaceSourceOrTheListener) {
  GameEngineAudio* audio = GameEngineAudio::Instance();
  auto kick = GameSounds::Get("ball_kick");
  audio->audioSourceUI->volume = 0.5f;
  // True plays through audioSourceUI and takes its volume of 0.5; false plays at the listener with
  // volume 1. A null clip is ignored, hence two records from three calls.
  audio->PlayOneShot(kick, true);
  audio->PlayOneShot(kick, false);
  audio->PlayOneShot(nullptr, false);
  ASSERT_EQ(Device().played().size(), 2u);
  EXPECT_EQ(Device().played()[0].volume, 0.5f);
  EXPECT_EQ(Device().played()[1].volume, 1.0f);
}

TEST_F(AudioQualityTest, BackgroundVolumeFadesOverOneOverFadeTimeSecondsAndLandsExactly) {
  struct Case {
    // fadeTime is a rate: the fade lasts 1 / fadeTime seconds whatever the distance. 2.0 gives 0.5
    // s or 30 frames; 4.0 gives 0.25 s or 15 frames, though the volume only moves by 0.8.
    float from, to, fadeTime;
    int frames;  // 1/60 s frames the fade should take
  } cases[] = {{1.0f, 0.0f, 2.0f, 30}, {0.0f, 0.8f, 4.0f, 15}, {0.3f, 0.3f, 1.0f, 1}};
  GameEngineAudio* audio = GameEngineAudio::Instance();
  for (const Case& c : cases) {
    audio->SetBackGroundMusicVolume(c.from, 0.0f);
    EXPECT_EQ(audio->backgroundMusicVolume(), c.from);
    audio->SetBackGroundMusicVolume(c.to, c.fadeTime);
    int frames = 0;
    float last = c.from;
    while (audio->audioFade && frames < 600) {
      app->Step();
      ++frames;
      float v = audio->backgroundMusicVolume();
      EXPECT_TRUE(c.to >= c.from ? v >= last : v <= last);
      last = v;
    }
    EXPECT_NEAR(frames, c.frames, 1) << c.from << " -> " << c.to;
    EXPECT_EQ(audio->backgroundMusicVolume(), c.to);
  }
  // A fade time of 0 sets the volume at once and ends a running fade.
  audio->SetBackGroundMusicVolume(1.0f, 0.5f);
  // A rate of 0.5 means 2 s, so the fade is still running when it is cut off; the three frames
  // after that would show a leftover fade moving the volume.
  app->StepFrames(3);
  audio->SetBackGroundMusicVolume(0.25f, 0.0f);
  EXPECT_FALSE(audio->audioFade);
  app->StepFrames(3);
  EXPECT_EQ(audio->backgroundMusicVolume(), 0.25f);
}

TEST_F(AudioQualityTest, ListenerRegistersItselfAndIsForgottenWhenItGoes) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<GameEngineAudioSetAudioListener>();
  GameEngineAudio* audio = GameEngineAudio::Instance();
  EXPECT_EQ(audio->audioListener(), camera);
  GameObject::Destroy(camera);
  app->Step();
  EXPECT_EQ(audio->audioListener(), nullptr);
  audio->PlayOneShot(GameSounds::Get("click"), false);  // at the origin now
  EXPECT_EQ(Device().played().size(), 1u);
}

TEST_F(AudioQualityTest, FpsLimiterHoldsSixtyFramesPerSecond) {
  app->SetTargetFrameRate(30);
  GameObject* o = GameObject::Create("FPS");
  o->AddComponent<FPSLimiter>();
  EXPECT_EQ(app->targetFrameRate(), 60);
  // The limiter sets 60 when added and again on a step, so a rate changed elsewhere does not last.
  app->SetTargetFrameRate(25);
  app->Step();
  EXPECT_EQ(app->targetFrameRate(), 60);
}
