/*
 * Runs the SDL audio device against SDL's dummy driver, so voices, delays, pausing and the cache
 * of converted clips can be checked without hardware. Play returns a voice id, with 0 for a sound
 * that could not start, and the other calls take that id. Time given to Update drives delayed
 * starts, and Update also clears cached chunks whose clips are gone. The last test asks for a
 * driver that does not exist and expects the silent replacement.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/io/Log.h"

namespace {
AudioClipPtr Clip(float seconds, int rate = 44100, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->name = "test";
  c->sampleRate = rate;
  c->channels = channels;
  // Whole frames are counted before multiplying by the channels, so no clip ends in half a frame:
  // 0.5 s at 32000 Hz in stereo is 16000 frames, 32000 samples.
  c->samples().assign(static_cast<size_t>(seconds * rate) * channels, 0.1f);
  return c;
}

// SDL's dummy driver consumes sound like a real one, without hardware.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the variable when audio is opened, so it must be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    device_ = SdlAudioDevice::Open(&why);
    ASSERT_TRUE(device_) << why;
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  std::unique_ptr<SdlAudioDevice> device_;
};
}  // namespace

TEST_F(SdlAudioDeviceTest, PlaysStopsAndLoops) {
  auto clip = Clip(5.0f);
  VoiceId a = device_->Play(clip, 0.5f, 1.0f, false, 0.0f);
  VoiceId b = device_->Play(clip, 1.0f, 1.0f, true, 0.0f);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(device_->IsPlaying(a));
  EXPECT_TRUE(device_->IsPlaying(b));
  device_->Stop(a);
  device_->Update(0.016f);
  EXPECT_FALSE(device_->IsPlaying(a));
  EXPECT_TRUE(device_->IsPlaying(b));
  device_->SetVolume(b, 0.2f);
  device_->SetMasterVolume(0.0f);
  EXPECT_EQ(device_->masterVolume(), 0.0f);
  EXPECT_TRUE(device_->IsPlaying(b));  // muted is still playing
  device_->Stop(b);
  // No Update in between: a stopped voice has to report so at once.
  EXPECT_FALSE(device_->IsPlaying(b));
  EXPECT_EQ(device_->Play(nullptr, 1.0f, 1.0f, false, 0.0f), 0);
}

TEST_F(SdlAudioDeviceTest, DelayedStartCountsRealTimeAndWaitsWhilePaused) {
  VoiceId v = device_->Play(Clip(5.0f), 1.0f, 1.0f, false, 0.5f);
  ASSERT_NE(v, 0);
  EXPECT_TRUE(device_->IsPlaying(v));  // waiting counts as playing, like a source's
  device_->SetPaused(true);
  // Six seconds pass while paused, far more than the delay of 0.5 s, and none of it may count.
  for (int i = 0; i < 60; ++i) device_->Update(0.1f);
  device_->SetPaused(false);
  device_->Update(0.3f);
  EXPECT_TRUE(device_->IsPlaying(v));
  // Now 0.3 + 0.3 = 0.6 s have counted, which is past the delay, and the 5 s clip is far from its
  // end.
  device_->Update(0.3f);
  EXPECT_TRUE(device_->IsPlaying(v));
  device_->Stop(v);
  EXPECT_FALSE(device_->IsPlaying(v));
}

TEST_F(SdlAudioDeviceTest, ConvertsOtherRatesPitchesAndStereoAndForgetsUnusedClips) {
  {
    auto slow = Clip(0.5f, 22050, 1), stereo = Clip(0.5f, 32000, 2);
    // The same clip at pitch 1.5 and at 1.0 needs two converted chunks, and the stereo clip a
    // third.
    VoiceId a = device_->Play(slow, 1.0f, 1.5f, false, 0.0f);
    VoiceId b = device_->Play(stereo, 1.0f, 1.0f, false, 0.0f);
    VoiceId c = device_->Play(slow, 1.0f, 1.0f, false, 0.0f);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(c, 0);
    EXPECT_EQ(device_->cachedChunks(), 3);  // one per clip and pitch
    device_->Stop(a);
    device_->Stop(b);
    device_->Stop(c);
  }
  // The block has ended and with it the test's own references to the clips, and the voices are
  // stopped, so this Update can drop all chunks.
  device_->Update(0.016f);
  EXPECT_EQ(device_->cachedChunks(), 0);
  // Three channels are not supported; the clip is refused with 0.
  auto bad = Clip(0.1f, 44100, 3);
  EXPECT_EQ(device_->Play(bad, 1.0f, 1.0f, false, 0.0f), 0);
}

TEST_F(SdlAudioDeviceTest, MoreVoicesThanChannelsFailQuietly) {
  auto clip = Clip(5.0f);
  int started = 0;
  // The clip is long enough that no voice ends and frees its channel during the loop, so the last
  // four calls must return 0.
  for (int i = 0; i < SdlAudioDevice::kChannels + 4; ++i)
    if (device_->Play(clip, 1.0f, 1.0f, false, 0.0f)) ++started;
  EXPECT_EQ(started, SdlAudioDevice::kChannels);
}

TEST(SdlAudioDeviceFallback, NoDeviceGivesTheNullDeviceAndOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture cap;
  auto device = SdlAudioDevice::OpenOrNull();
  // Reset before the first assertion, because a failing ASSERT leaves the test and the variable
  // would reach later tests.
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(device);
  EXPECT_STREQ(device->name(), "null");
  EXPECT_EQ(cap.Count("SdlAudioDevice: no audio device"), 1);
  EXPECT_EQ(cap.lines().size(), 1u);
}
