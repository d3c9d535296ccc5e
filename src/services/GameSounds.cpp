#include "services/GameSounds.h"

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <string>

#include "platform/audio/WavFile.h"
#include "platform/io/Log.h"
#include "services/GameSoundRecipes.h"

namespace {
namespace R = GameSoundRecipes;

struct Recipe {
  GameSounds::Entry entry;
  std::function<SynthBuffer()> make;
};

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {{"whistle_kickoff", "referee's pea whistle, one long blast", false}, R::WhistleKickoff},
      {{"whistle_intervention1", "referee's whistle, one short sharp blast", false},
       [] { return R::WhistleIntervention(1); }},
      {{"whistle_intervention2", "referee's whistle, two quick blasts", false},
       [] { return R::WhistleIntervention(2); }},
      {{"whistle_intervention3", "referee's whistle, a long firm blast", false},
       [] { return R::WhistleIntervention(3); }},
      {{"whistle_end", "referee's final whistle: short, short, long", false}, R::WhistleEnd},
      {{"crowd_excite", "crowd cheering up and dying down", false}, R::CrowdExcite},
      {{"crowd_few", "a thin crowd of a few spectators cheering", false}, R::CrowdFew},
      {{"crowd_goal", "the crowd's roar at a goal", false}, R::CrowdGoal},
      {{"crowd_auuu", "the crowd's groan at a near miss", false}, R::CrowdAuuu},
      {{"crowd_drums", "fans' drums with clapping", false}, R::CrowdDrums},
      {{"crowd_sing", "the crowd chanting", false}, R::CrowdSing},
      {{"crowd_bed", "stadium murmur, seamless loop", true}, R::CrowdBed},
      {{"glittergun", "confetti cannon: a pop, then falling paper", false}, R::Glittergun},
      {{"music_dance", "goal-celebration dance music, seamless loop", true}, R::MusicDance},
      {{"ball_kick", "a boot striking the ball", false}, R::BallKick},
      {{"ball_bounce", "the ball landing on turf", false}, R::BallBounce},
      {{"ball_pole", "the ball hitting a goal post", false}, R::BallPole},
      {{"ball_net", "the ball swishing into the net", false}, R::BallNet},
      {{"ball_stop", "a player trapping the ball", false}, R::BallStop},
      {{"grunt1", "a man's short effort grunt", false}, [] { return R::Grunt(1, false); }},
      {{"grunt2", "a man's strained grunt", false}, [] { return R::Grunt(2, false); }},
      {{"grunt3", "a man's exhaled shout", false}, [] { return R::Grunt(3, false); }},
      {{"pain", "a man's cry of pain", false}, [] { return R::Pain(false); }},
      {{"grunt1_girl", "a woman's short effort grunt", false}, [] { return R::Grunt(1, true); }},
      {{"grunt2_girl", "a woman's strained grunt", false}, [] { return R::Grunt(2, true); }},
      {{"grunt3_girl", "a woman's exhaled shout", false}, [] { return R::Grunt(3, true); }},
      {{"pain_girl", "a woman's cry of pain", false}, [] { return R::Pain(true); }},
      {{"click", "the button click", false}, R::Click},
      {{"music_menu", "the menus' background music, seamless loop", true}, R::MusicMenu},
      {{"music_skillgame", "the skill game's music, seamless loop", true}, R::MusicSkillgame},
  };
  return recipes;
}

// The scenes' sound fields and the clips they hold.
constexpr std::pair<const char*, const char*> kFields[] = {
    {"audioClipCrowdExcite", "crowd_excite"},
    {"audioClipWhistleEnd", "whistle_end"},
    {"audioClipCrowdFew", "crowd_few"},
    {"audioClipCrowdGoal", "crowd_goal"},
    {"audioClipCrowdAuuu", "crowd_auuu"},
    {"audioClipCrowdDrums", "crowd_drums"},
    {"audioClipCrowdSing", "crowd_sing"},
    {"audioClipGlittergun", "glittergun"},
    {"audioSourceDance", "music_dance"},
    {"audioClipBallKick", "ball_kick"},
    {"audioClipBallBounce", "ball_bounce"},
    {"audioClipBallPole", "ball_pole"},
    {"audioClipBallNet", "ball_net"},
    {"audioClipBallStop", "ball_stop"},
    {"audioClipGrunt1", "grunt1"},
    {"audioClipGrunt2", "grunt2"},
    {"audioClipGrunt3", "grunt3"},
    {"audioClipPain", "pain"},
    {"audioClipGrunt1girl", "grunt1_girl"},
    {"audioClipGrunt2girl", "grunt2_girl"},
    {"audioClipGrunt3girl", "grunt3_girl"},
    {"audioClipPaingirl", "pain_girl"},
    {"clickSound", "click"},
    {"ButtonClickSound", "click"},
    {"audioClipStandard", "music_menu"},
    // The quick-game buttons leave their optional music unset.
    {"MenuButtonGameModeSkillgame.audioClipBackgroundMusic", "music_skillgame"},
};

std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  return cache;
}

AudioClipPtr MakeClip(const Recipe& r) {
  SynthBuffer b = r.make();
  // A recipe that overshoots is brought back below full scale, never clipped.
  if (b.Peak() > 0.98f) b.NormalizePeak(0.95f);
  return b.ToClip(r.entry.name);
}
}  // namespace

const std::vector<GameSounds::Entry>& GameSounds::Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    for (const Recipe& r : Recipes()) e.push_back(r.entry);
    return e;
  }();
  return entries;
}

bool GameSounds::Exists(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (name == r.entry.name) return true;
  return false;
}

AudioClipPtr GameSounds::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const Recipe& r : Recipes()) {
    if (name != r.entry.name) continue;
    AudioClipPtr clip = MakeClip(r);
    cache.emplace(r.entry.name, clip);
    return clip;
  }
  Log::Warning("GameSounds: no sound named '" + std::string(name) + "'");
  return nullptr;
}

AudioClipPtr GameSounds::Make(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (name == r.entry.name) return MakeClip(r);
  return nullptr;
}

void GameSounds::GenerateAll() {
  // Each recipe is a pure function of its own seeds: make them side by side,
  // so a many-core machine opens the match in a fraction of the time.
  auto& cache = Cache();
  std::vector<std::pair<const Recipe*, std::future<AudioClipPtr>>> jobs;
  for (const Recipe& r : Recipes())
    if (!cache.count(std::string_view(r.entry.name)))
      jobs.emplace_back(&r, std::async(std::launch::async, [&r] { return MakeClip(r); }));
  for (auto& [r, job] : jobs) cache.emplace(r->entry.name, job.get());
}

AudioClipPtr GameSounds::ForField(std::string_view field) {
  for (const auto& [f, name] : kFields)
    if (field == f) return Get(name);
  return nullptr;
}

std::vector<AudioClipPtr> GameSounds::Whistles() {
  return {Get("whistle_kickoff"), Get("whistle_intervention1"), Get("whistle_intervention2"),
          Get("whistle_intervention3")};
}

bool GameSounds::WriteWavFiles(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  for (const Recipe& r : Recipes()) {
    AudioClipPtr clip = Get(r.entry.name);
    std::filesystem::path path = std::filesystem::path(dir) / (std::string(r.entry.name) + ".wav");
    std::string why;
    if (!clip || !WavFile::Write(*clip, path, &why)) {
      if (error) *error = "cannot write " + path.string() + ": " + why;
      return false;
    }
  }
  return true;
}
