/*
 * Measures the generated sounds with ClipAnalysis and checks how GameSounds hands them out,
 * exports and caches them. Get() returns a shared clip that knows its length before its samples
 * exist, Make() generates a fresh one, and Load() prefers a file in the cache folder and rewrites
 * a missing or damaged one. UseCache() has to name that folder first, and PrepareAll() needs
 * WaitForAll() before its results are read. The cache setting outlives a test, so the cache
 * fixture undoes it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/audio/ClipAnalysis.h"
#include "platform/audio/ClipCacheFile.h"
#include "platform/audio/WavFile.h"
#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "services/GameSounds.h"

namespace {
// Cuts out the part between two times in seconds, so that Analyze() can look at just that part.
// Times past the end are clamped, and the end is never less than a, so a reversed range gives no
// samples. Frames are multiplied by the channel count to index samples: at 1000 frames a second,
// 0.2 to 0.5 s copies frames 200 to 499.
AudioClip Slice(const AudioClip& c, float from, float to) {
  AudioClip s = c;
  int a = std::clamp(static_cast<int>(from * c.sampleRate), 0, c.frames());
  int b = std::clamp(static_cast<int>(to * c.sampleRate), a, c.frames());
  s.samples().assign(c.samples().begin() + a * c.channels, c.samples().begin() + b * c.channels);
  return s;
}

bool StartsWith(const std::string& s, const char* p) {
  return s.rfind(p, 0) == 0;
}

struct Family {
  const char* prefix;
  float minLength, maxLength;
  float maxOnset;  // seconds until it is heard; play responds at once
};
// No prefix here begins another, so a name matches at most one row. The pain row covers pain_girl
// too.
const Family kFamilies[] = {{"whistle_", 0.3f, 3.0f, 0.03f}, {"crowd_", 1.5f, 9.0f, 0.2f},
                            {"ball_", 0.1f, 2.0f, 0.005f},   {"grunt", 0.15f, 0.6f, 0.06f},
                            {"pain", 0.4f, 1.2f, 0.04f},     {"click", 0.02f, 0.1f, 0.002f},
                            {"music_", 10.0f, 40.0f, 0.05f}, {"glittergun", 1.0f, 3.0f, 0.005f}};
}  // namespace

TEST(GameSounds, EveryClipIsAudibleSensiblyLongAndFreeOfClipping) {
  // Without a minimum count, an empty list would pass the loop unnoticed.
  ASSERT_GE(GameSounds::Entries().size(), 25u);
  for (const auto& e : GameSounds::Entries()) {
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = GameSounds::Get(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, e.name);
    ClipStats s = ClipAnalysis::Analyze(*clip);
    EXPECT_EQ(s.clipped, 0);
    EXPECT_LE(s.peak, 0.98f);
    EXPECT_GE(s.peak, 0.3f);
    EXPECT_GT(s.rms, 0.01f);
    const Family* family = nullptr;
    for (const Family& f : kFamilies)
      if (StartsWith(e.name, f.prefix)) family = &f;
    // A sound whose name fits no row fails here, so a new family needs its row in kFamilies.
    ASSERT_TRUE(family) << "no length rule";
    EXPECT_GE(s.length, family->minLength);
    EXPECT_LE(s.length, family->maxLength);
    EXPECT_LE(s.audibleStart, family->maxOnset);
    if (!e.loops) {
      // One-shots end in silence, not in a click.
      EXPECT_LT(std::fabs(clip->samples().back()), 0.01f);
      // The last sample could be near zero by chance, so the level of the last 10 ms is checked as
      // well.
      EXPECT_LT(ClipAnalysis::Rms(*clip, s.length - 0.01f, s.length), 0.02f);
    }
  }
}

TEST(GameSounds, LoopsJoinWithoutAJump) {
  for (const auto& e : GameSounds::Entries()) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = GameSounds::Get(e.name);
    // The largest step between neighbouring samples measures how fast the wave moves by itself.
    // The seam, from the last sample back to the first, may be no larger. Neighbours in the vector
    // are neighbours in time only for a single channel.
    float maxStep = 0.0f;
    for (size_t i = 1; i < clip->samples().size(); ++i)
      maxStep = std::max(maxStep, std::fabs(clip->samples()[i] - clip->samples()[i - 1]));
    EXPECT_LE(std::fabs(clip->samples().front() - clip->samples().back()), maxStep);
    // Neither end is faded: a loop sounds on across its seam.
    float len = clip->length();
    EXPECT_GT(ClipAnalysis::Rms(*clip, 0.0f, 0.3f), 0.2f * ClipAnalysis::Analyze(*clip).rms);
    EXPECT_GT(ClipAnalysis::Rms(*clip, len - 0.3f, len), 0.2f * ClipAnalysis::Analyze(*clip).rms);
  }
}

TEST(GameSounds, WhistlesAreTrillingPeaWhistles) {
  for (const char* name : {"whistle_kickoff", "whistle_intervention1", "whistle_intervention2",
                           "whistle_intervention3", "whistle_end"}) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = GameSounds::Get(name);
    // The strongest tone has to lie within 2800 to 3600 Hz; the search runs much wider so that a
    // stronger tone elsewhere would be found.
    EXPECT_NEAR(ClipAnalysis::StrongestFrequency(*clip, 200.0f, 10000.0f), 3200.0f, 400.0f);
    EXPECT_GT(ClipAnalysis::BandShare(*clip, 2500.0f, 4000.0f), 0.6f);
    // The pea chops the tone: 5 ms levels inside a blast swing widely.
    float lo = 1.0f, hi = 0.0f;
    // The windows stay inside one blast, so a pause between blasts cannot account for the swing.
    for (float t = 0.05f; t < 0.12f; t += 0.005f) {
      float r = ClipAnalysis::Rms(*clip, t, t + 0.005f);
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    EXPECT_GT(hi, 1.6f * lo);
  }
  // Kick-off, then the interventions: the order the match picks them in.
  auto whistles = GameSounds::Whistles();
  // The final whistle is not in this list; index 0 is the kick-off and index i is intervention i,
  // so callers depend on the order.
  ASSERT_EQ(whistles.size(), 4u);
  EXPECT_EQ(whistles[0]->name, "whistle_kickoff");
  for (size_t i = 1; i < whistles.size(); ++i)
    EXPECT_EQ(whistles[i]->name, "whistle_intervention" + std::to_string(i));
  // The final whistle has three blasts: short, short, long.
  AudioClipPtr end = GameSounds::Get("whistle_end");
  // The gap at 0.37 to 0.45 s has to fall below a tenth of the first blast's level, and the last
  // blast still has to hold over half of that level at 1.9 to 2.1 s.
  EXPECT_LT(ClipAnalysis::Rms(*end, 0.37f, 0.45f), 0.1f * ClipAnalysis::Rms(*end, 0.1f, 0.2f));
  EXPECT_GT(ClipAnalysis::Rms(*end, 1.9f, 2.1f), 0.5f * ClipAnalysis::Rms(*end, 0.1f, 0.2f));
}

TEST(GameSounds, EachSoundHasTheCharacterOfItsName) {
  auto stats = [](const char* n) { return ClipAnalysis::Analyze(*GameSounds::Get(n)); };
  auto rms = [](const char* n, float a, float b) {
    return ClipAnalysis::Rms(*GameSounds::Get(n), a, b);
  };
  // Thuds are low, swishes and confetti bright.
  for (const char* low : {"ball_kick", "ball_bounce", "ball_stop"})
    EXPECT_LT(stats(low).centroidHz, 600.0f) << low;
  for (const char* bright : {"ball_net", "glittergun"})
    EXPECT_GT(stats(bright).centroidHz, 1500.0f) << bright;
  // A post rings on long after the impact; a kick is over.
  EXPECT_GT(rms("ball_pole", 0.8f, 1.2f), 0.02f);
  EXPECT_LT(rms("ball_kick", 0.3f, 0.4f), 0.01f);
  // The crowd: a cheer swells and dies, the goal roar is the loudest, the
  // thin crowd the quietest, the groan sinks from "aah" to "ooh".
  EXPECT_GT(rms("crowd_excite", 1.0f, 1.5f), 1.5f * rms("crowd_excite", 0.0f, 0.3f));
  EXPECT_LT(rms("crowd_excite", 3.0f, 3.5f), 0.7f * rms("crowd_excite", 1.0f, 1.5f));
  EXPECT_GT(stats("crowd_goal").rms, stats("crowd_excite").rms);
  EXPECT_LT(stats("crowd_few").rms, stats("crowd_excite").rms);
  AudioClipPtr auuu = GameSounds::Get("crowd_auuu");
  EXPECT_GT(ClipAnalysis::Analyze(Slice(*auuu, 0.2f, 0.5f)).centroidHz,
            1.2f * ClipAnalysis::Analyze(Slice(*auuu, 1.0f, 1.4f)).centroidHz);
  // Drums: strong low beats with quiet gaps between them.
  EXPECT_LT(stats("crowd_drums").centroidHz, 400.0f);
  // The first window lies on a beat and the second between beats, so a change of tempo moves what
  // they measure.
  EXPECT_GT(rms("crowd_drums", 0.05f, 0.15f), 2.0f * rms("crowd_drums", 0.3f, 0.5f));
  // Women's cries sit higher than men's.
  EXPECT_GT(stats("pain_girl").centroidHz, 1.1f * stats("pain").centroidHz);
  // The click is short and done within 60 ms.
  EXPECT_LT(stats("click").audibleEnd, 0.06f);
  // Music carries a beat: a bass and drums below 300 Hz hold much of it.
  for (const char* m : {"music_menu", "music_skillgame", "music_dance"})
    EXPECT_GT(ClipAnalysis::BandShare(*GameSounds::Get(m), 30.0f, 300.0f), 0.3f) << m;
}

TEST(GameSounds, ScenesFindTheirClipsByFieldName) {
  const std::pair<const char*, const char*> cases[] = {
      {"audioClipBallKick", "ball_kick"},    {"audioClipCrowdAuuu", "crowd_auuu"},
      {"audioClipPaingirl", "pain_girl"},    {"audioSourceDance", "music_dance"},
      {"ButtonClickSound", "click"},         {"audioClipStandard", "music_menu"},
      {"audioClipGlittergun", "glittergun"}, {"audioClipWhistleEnd", "whistle_end"}};
  for (const auto& [field, name] : cases) {
    ASSERT_TRUE(GameSounds::ForField(field)) << field;
    EXPECT_EQ(GameSounds::ForField(field)->name, name);
  }
  EXPECT_EQ(GameSounds::ForField("audioClipWhistle"), nullptr);  // an array: Whistles()
  EXPECT_EQ(GameSounds::ForField(""), nullptr);
  // A field may also be qualified by a name in front of it, separated by a dot.
  EXPECT_EQ(GameSounds::ForField("MenuButtonGameModeSkillgame.audioClipBackgroundMusic")->name,
            "music_skillgame");
}

TEST(GameSounds, SameClipEveryTimeAndUnknownNamesSaySo) {
  // This compares pointers: Get() hands out one shared clip, not equal copies.
  EXPECT_EQ(GameSounds::Get("ball_kick"), GameSounds::Get("ball_kick"));
  // Made afresh, a clip is sample for sample the same.
  EXPECT_EQ(GameSounds::Make("crowd_few")->samples(), GameSounds::Get("crowd_few")->samples());
  EXPECT_EQ(GameSounds::Make("crowd_boo"), nullptr);
  EXPECT_TRUE(GameSounds::Exists("crowd_goal"));
  LogCapture cap;
  EXPECT_FALSE(GameSounds::Exists("crowd_boo"));
  EXPECT_EQ(GameSounds::Get("crowd_boo"), nullptr);
  EXPECT_TRUE(cap.Contains("GameSounds: no sound named 'crowd_boo'"));
}

TEST(GameSounds, WritesEveryClipAsAWavFile) {
  // The process id keeps test runs at the same time out of each other's folders.
  auto dir =
      std::filesystem::path(::testing::TempDir()) / ("bq_sounds_out_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(GameSounds::WriteWavFiles(dir.string(), &error)) << error;
  for (const auto& e : GameSounds::Entries()) {
    auto bytes = Files::ReadAll(dir / (std::string(e.name) + ".wav"));
    ASSERT_TRUE(bytes) << e.name;
    auto wav = WavFile::Decode(*bytes, &error);
    ASSERT_TRUE(wav) << e.name << ": " << error;
    EXPECT_EQ(wav->frames(), GameSounds::Get(e.name)->frames());
  }
  // A file where the folder should be: a clear failure, nothing thrown.
  auto blocked = dir / "blocked";
  ASSERT_TRUE(Files::AtomicReplace(blocked, "x", &error));
  EXPECT_FALSE(GameSounds::WriteWavFiles(blocked.string(), &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(GameSounds, ClipsKnowTheirLengthBeforeTheyAreMade) {
  for (const auto& e : GameSounds::Entries()) {
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = GameSounds::Get(e.name);
    ASSERT_TRUE(clip);
    // Neither Get() nor asking for rate, channels and frames generates samples, so ready() is
    // false before and after. The length is therefore known in advance and has to equal what
    // Make() really produces.
    EXPECT_FALSE(clip->ready());
    // The recipe table's length is the one the recipe makes.
    AudioClipPtr made = GameSounds::Make(e.name);
    EXPECT_EQ(clip->sampleRate, made->sampleRate);
    EXPECT_EQ(clip->channels, made->channels);
    EXPECT_EQ(clip->frames(), made->frames());
    EXPECT_FALSE(clip->ready());
  }
}

namespace {
class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::filesystem::path(::testing::TempDir()) /
            ("bq_sound_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_);
  }
  void TearDown() override {
    // Order matters: pending work has to finish before the cache is switched off and its folder
    // deleted, or it could still write there.
    GameSounds::WaitForAll();
    GameSounds::UseCache({});
    std::filesystem::remove_all(data_);
  }
  std::filesystem::path File(const char* name) const {
    return GameSounds::CacheFolder(data_) / (std::string(name) + ".clip");
  }
  std::filesystem::path data_;
};
}  // namespace

TEST_F(SoundCacheTest, PreparedSoundsAreKeptAndTheNextStartReadsThem) {
  // A folder left by older recipes goes.
  const auto stale = data_ / "cache" / "sounds" / "0123456789abcdef";
  ASSERT_TRUE(Files::EnsureDirectory(stale));
  ASSERT_TRUE(GameSounds::UseCache(data_));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_EQ(GameSounds::CacheFolder(data_).parent_path(), data_ / "cache" / "sounds");

  GameSounds::PrepareAll();
  GameSounds::WaitForAll();
  for (const auto& e : GameSounds::Entries()) {
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = GameSounds::Get(e.name);
    EXPECT_TRUE(clip->ready());
    auto kept = ClipCacheFile::Read(File(e.name), clip->sampleRate, 1, clip->frames(), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, clip->samples());
  }
  EXPECT_EQ(GameSounds::Get("crowd_few")->samples(), GameSounds::Make("crowd_few")->samples());

  // The next start reads the kept samples instead of making them: a kept
  // file of other samples shows which happened.
  AudioClipPtr kick = GameSounds::Get("ball_kick");
  // The marker has the clip's own length, so the file is accepted, and a constant 0.25 cannot be
  // mistaken for the generated kick. Load() is used because the clip from Get() already holds its
  // samples.
  const std::vector<float> marker(kick->samples().size(), 0.25f);
  ASSERT_TRUE(ClipCacheFile::Write(File("ball_kick"), kick->sampleRate, 1, marker, nullptr));
  EXPECT_EQ(GameSounds::Load("ball_kick")->samples(), marker);
}

TEST_F(SoundCacheTest, DamagedOrMissingKeptSoundsAreMadeAgainAndRewritten) {
  ASSERT_TRUE(GameSounds::UseCache(data_));
  const std::vector<float> made = GameSounds::Make("ball_stop")->samples();
  const AudioClipPtr clip = GameSounds::Load("ball_stop");
  // Missing, cut to 100 bytes, and replaced by text. The cut relies on the pass before having
  // rewritten the file, since resize_file throws when there is none.
  const std::vector<std::function<void()>> damage = {
      [&] { std::filesystem::remove(File("ball_stop")); },
      [&] { std::filesystem::resize_file(File("ball_stop"), 100); },
      [&] { ASSERT_TRUE(Files::AtomicReplace(File("ball_stop"), "not samples")); },
  };
  // After this check the file is in place for the damage to be done to it.
  ASSERT_EQ(GameSounds::Load("ball_stop")->samples(), made);  // kept the first time
  for (size_t i = 0; i < damage.size(); ++i) {
    SCOPED_TRACE(i);
    damage[i]();
    EXPECT_EQ(GameSounds::Load("ball_stop")->samples(), made);
    // The samples alone would be right without a cache; reading the file shows that it was written
    // again.
    auto kept =
        ClipCacheFile::Read(File("ball_stop"), clip->sampleRate, 1, clip->frames(), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, made);
  }
}

TEST_F(SoundCacheTest, AnUnusableCacheFolderOnlyCostsTheKeeping) {
  ASSERT_TRUE(Files::EnsureDirectory(data_));
  // A plain file named cache blocks creating the folder below it. UseCache() reports that by false
  // and a log line, and Load() still delivers samples by generating them.
  ASSERT_TRUE(Files::AtomicReplace(data_ / "cache", "a file where the folder goes"));
  LogCapture log;
  EXPECT_FALSE(GameSounds::UseCache(data_));
  EXPECT_TRUE(log.Contains("GameSounds: cannot create"));
  EXPECT_EQ(GameSounds::Load("click")->samples(), GameSounds::Make("click")->samples());
}
