/*
 * Checks clips whose samples are made by a callback on first use, next to plain clips filled
 * directly. A deferred clip knows its name, rate and frame count from the start, so length and
 * playback timing work before the samples exist. Copies share the made samples until one is
 * edited, and a call counter shows whether the maker ran once, or not at all.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/io/Log.h"

namespace {
// A deferred clip whose maker counts its calls and returns `made` samples of 0.5.
AudioClip Counted(std::atomic<int>& calls, int channels, int frames, size_t made) {
  // The counter is captured by reference, so it has to outlive the clip and its copies; the tests
  // declare it first.
  return AudioClip("hum", 1000, channels, frames, [&calls, made] {
    ++calls;
    return std::vector<float>(made, 0.5f);
  });
}
}  // namespace

TEST(AudioClip, DeferredClipIsKeptTimedAndCopiedWithoutBeingMade) {
  std::atomic<int> calls = 0;
  auto clip = std::make_shared<const AudioClip>(Counted(calls, 1, 1500, 1500));
  EXPECT_EQ(clip->name, "hum");
  EXPECT_EQ(clip->frames(), 1500);
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  EXPECT_FALSE(clip->ready());
  AudioClip copy = *clip;
  EXPECT_EQ(copy.frames(), 1500);
  // The null device plays for the clip's length, which needs no samples.
  NullAudioDevice device;
  VoiceId v = device.Play(clip, 1.0f, 1.0f, false, 0.0f);
  // The clip lasts 1500 / 1000 = 1.5 s: after 1.4 s it still plays, after 1.6 s it has ended.
  device.Update(1.4f);
  EXPECT_TRUE(device.IsPlaying(v));
  device.Update(0.2f);
  EXPECT_FALSE(device.IsPlaying(v));
  EXPECT_EQ(calls, 0);

  // Made once, on first use, and shared by the copy made before.
  EXPECT_EQ(clip->samples(), std::vector<float>(1500, 0.5f));
  EXPECT_TRUE(clip->ready());
  // The copy is not const, so the cast is needed to pick the reading overload of samples(). Equal
  // addresses prove that one vector is shared, where equal contents would not.
  EXPECT_EQ(&clip->samples(), &static_cast<const AudioClip&>(copy).samples());
  EXPECT_EQ(calls, 1);
}

TEST(AudioClip, EditingACopyLeavesTheOriginalAlone) {
  std::atomic<int> calls = 0;
  const AudioClip original = Counted(calls, 1, 4, 4);
  AudioClip edited = original;
  // The non-const samples() is the way to edit. It must give the copy a vector of its own first,
  // taken from the shared samples, since the maker runs just once for both.
  edited.samples()[0] = -1.0f;
  EXPECT_EQ(original.samples(), std::vector<float>(4, 0.5f));
  EXPECT_EQ(edited.samples(), (std::vector<float>{-1.0f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(calls, 1);
}

TEST(AudioClip, ThreadsAskingAtOnceMakeTheSamplesOnce) {
  std::atomic<int> calls = 0;
  const AudioClip clip = Counted(calls, 2, 20000, 40000);
  std::vector<const std::vector<float>*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes its own slot of a vector that no longer grows, so the test needs no lock;
  // the joins come before the slots are read.
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &clip.samples(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(calls, 1);
  for (const auto* s : seen) {
    EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(s->size(), 40000u);
  }
}

TEST(AudioClip, AMakerOfTheWrongLengthIsCutOrPaddedToTheKnownOne) {
  struct Case {
    int channels, frames;
    size_t made;
    bool warned;
  };
  // The clip promises channels * frames samples. For {2, 4, 6} that is 8: six come from the maker,
  // the last two are zero, and a warning is logged. {1, 0, 3} cuts all three.
  const Case cases[] = {{1, 8, 8, false}, {1, 8, 5, true},  {1, 8, 12, true},
                        {2, 4, 6, true},  {2, 4, 8, false}, {1, 0, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    std::atomic<int> calls = 0;
    const AudioClip clip = Counted(calls, c.channels, c.frames, c.made);
    LogCapture log;
    const std::vector<float>& s = clip.samples();
    const size_t want = static_cast<size_t>(c.channels * c.frames);
    ASSERT_EQ(s.size(), want);
    EXPECT_EQ(clip.frames(), c.frames);
    for (size_t i = 0; i < want; ++i) EXPECT_EQ(s[i], i < c.made ? 0.5f : 0.0f) << i;
    EXPECT_EQ(log.Contains("AudioClip: 'hum' came out"), c.warned);
  }
}

TEST(AudioClip, PlainClipCountsItsSamples) {
  AudioClip c;
  c.channels = 2;
  c.sampleRate = 100;
  c.samples().assign(50, 0.0f);
  EXPECT_TRUE(c.ready());
  // 50 samples in 2 channels are 25 frames, which last 25 / 100 = 0.25 s.
  EXPECT_EQ(c.frames(), 25);
  EXPECT_FLOAT_EQ(c.length(), 0.25f);
}
