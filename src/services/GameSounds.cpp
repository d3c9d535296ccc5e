/*
 * Turns a fixed table of recipes into audio clips whose samples are made only when asked for. Get
 * hands out one shared clip per name; the clip's callback reads the samples from the cache folder,
 * or synthesises them and tries to store them there. PrepareAll queues the clips that are not
 * ready for worker threads, which simply ask each one for its samples. The recipe table must
 * outlive clips and workers, because the callbacks refer to its elements. UseCache affects only
 * samples made after it, so it belongs before PrepareAll.
 */
#include "services/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/ClipCacheFile.h"
#include "platform/audio/WavFile.h"
#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "services/GameSoundRecipes.h"
#include "services/GameSoundsRecipeHash.h"

namespace {
namespace R = GameSoundRecipes;

// `rate` and `frames` are what `make` produces, known beforehand so that a
// clip has its length without being made; a test keeps them true.
struct Recipe {
  GameSounds::Entry entry;
  int rate;
  // Rate times seconds, one channel: the ball kick lasts 0.4 s at 44100 Hz, so 17640. A recipe
  // whose length changes needs this number changed with it, since clips and cache reads rely on
  // it.
  int frames;
  std::function<SynthBuffer()> make;
};

// Built on the first call and never altered afterwards, so references to its elements stay valid
// until exit. Its order is also the order of Entries, of the workers' queue and of the WAV export.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {{"whistle_kickoff", "referee's pea whistle, one long blast", false},
       44100,
       52920,
       R::WhistleKickoff},
      {{"whistle_intervention1", "referee's whistle, one short sharp blast", false},
       44100,
       29547,
       [] { return R::WhistleIntervention(1); }},
      {{"whistle_intervention2", "referee's whistle, two quick blasts", false},
       44100,
       39249,
       [] { return R::WhistleIntervention(2); }},
      {{"whistle_intervention3", "referee's whistle, a long firm blast", false},
       44100,
       39690,
       [] { return R::WhistleIntervention(3); }},
      {{"whistle_end", "referee's final whistle: short, short, long", false},
       44100,
       114660,
       R::WhistleEnd},
      {{"crowd_excite", "crowd cheering up and dying down", false}, 22050, 79380, R::CrowdExcite},
      {{"crowd_few", "a thin crowd of a few spectators cheering", false},
       22050,
       66150,
       R::CrowdFew},
      {{"crowd_goal", "the crowd's roar at a goal", false}, 22050, 132300, R::CrowdGoal},
      {{"crowd_auuu", "the crowd's groan at a near miss", false}, 22050, 52920, R::CrowdAuuu},
      {{"crowd_drums", "fans' drums with clapping", false}, 22050, 97020, R::CrowdDrums},
      {{"crowd_sing", "the crowd chanting", false}, 22050, 154350, R::CrowdSing},
      {{"crowd_bed", "stadium murmur, seamless loop", true}, 22050, 165375, R::CrowdBed},
      {{"glittergun", "confetti cannon: a pop, then falling paper", false},
       44100,
       88200,
       R::Glittergun},
      {{"music_dance", "goal-celebration dance music, seamless loop", true},
       32000,
       495484,
       R::MusicDance},
      {{"ball_kick", "a boot striking the ball", false}, 44100, 17640, R::BallKick},
      {{"ball_bounce", "the ball landing on turf", false}, 44100, 15435, R::BallBounce},
      {{"ball_pole", "the ball hitting a goal post", false}, 44100, 79380, R::BallPole},
      {{"ball_net", "the ball swishing into the net", false}, 44100, 35280, R::BallNet},
      {{"ball_stop", "a player trapping the ball", false}, 44100, 9702, R::BallStop},
      {{"grunt1", "a man's short effort grunt", false},
       44100,
       11687,
       [] { return R::Grunt(1, false); }},
      {{"grunt2", "a man's strained grunt", false},
       44100,
       18963,
       [] { return R::Grunt(2, false); }},
      {{"grunt3", "a man's exhaled shout", false}, 44100, 16758, [] { return R::Grunt(3, false); }},
      {{"pain", "a man's cry of pain", false}, 44100, 40572, [] { return R::Pain(false); }},
      {{"grunt1_girl", "a woman's short effort grunt", false},
       44100,
       11687,
       [] { return R::Grunt(1, true); }},
      {{"grunt2_girl", "a woman's strained grunt", false},
       44100,
       18963,
       [] { return R::Grunt(2, true); }},
      {{"grunt3_girl", "a woman's exhaled shout", false},
       44100,
       16758,
       [] { return R::Grunt(3, true); }},
      {{"pain_girl", "a woman's cry of pain", false}, 44100, 40572, [] { return R::Pain(true); }},
      {{"click", "the button click", false}, 44100, 2646, R::Click},
      {{"music_menu", "the menus' background music, seamless loop", true},
       32000,
       1059310,
       R::MusicMenu},
      {{"music_skillgame", "the skill game's music, seamless loop", true},
       32000,
       877714,
       R::MusicSkillgame},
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

// Holds the clips Get has handed out. There is no lock; the workers do not touch this map, as they
// carry their own clip pointers. The transparent std::less lets a string_view be looked up without
// building a string.
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  return cache;
}

// A peak of 1.2, for example, is scaled by 0.95 / 1.2, about 0.79, while the ball kick, normalised
// to 0.9 by its recipe, passes unchanged.
SynthBuffer Synthesise(const Recipe& r) {
  SynthBuffer b = r.make();
  // A recipe that overshoots is brought back below full scale, never clipped.
  if (b.Peak() > 0.98f) b.NormalizePeak(0.95f);
  return b;
}

// Where made samples are kept between starts; empty: nowhere.
std::mutex gCacheMutex;
std::filesystem::path gCacheFolder;

// Returns a copy made under the lock, because workers may ask for the folder while UseCache is
// setting it.
std::filesystem::path CacheFolder() {
  std::lock_guard lock(gCacheMutex);
  return gCacheFolder;
}

// Runs on whichever thread first needs the samples. Cache trouble is never fatal: a failed read
// leads to synthesis, and a failed write only logs a warning.
std::vector<float> MakeSamples(const Recipe& r) {
  const std::filesystem::path folder = CacheFolder();
  const std::filesystem::path file =
      folder.empty() ? folder : folder / (std::string(r.entry.name) + ".clip");
  if (!file.empty()) {
    // The expected rate, channel count and length go along with the request; if nothing comes
    // back, the sound is made anew below.
    if (auto cached = ClipCacheFile::Read(file, r.rate, 1, r.frames, nullptr)) return *cached;
  }
  SynthBuffer b = Synthesise(r);
  if (b.sampleRate() != r.rate)
    Log::Warning("GameSounds: '" + std::string(r.entry.name) + "' is made at another rate");
  if (!file.empty()) {
    std::string why;
    if (!ClipCacheFile::Write(file, r.rate, 1, b.samples(), &why))
      Log::Warning("GameSounds: cannot keep '" + std::string(r.entry.name) + "': " + why);
  }
  // Moved out only after the cache write, which still needs the samples; the buffer ends here
  // anyway.
  return std::move(b.samples());
}

// The callback keeps a reference to the recipe, not a copy, so `r` must be an element of Recipes()
// and never a temporary.
AudioClipPtr DeferredClip(const Recipe& r) {
  return std::make_shared<AudioClip>(r.entry.name, r.rate, 1, r.frames,
                                     [&r] { return MakeSamples(r); });
}

// Makes clips' samples on a few threads; joined before the recipes go at exit.
class Workers {
 public:
  // Waits for the previous batch first, since running workers read clips_ without a lock. The list
  // and the counter must both be set before the first thread starts.
  void Start(std::vector<AudioClipPtr> clips) {
    Join();
    clips_ = std::move(clips);
    next_ = 0;
    // One core stays with the main thread, which goes on starting the game.
    const unsigned cores = std::thread::hardware_concurrency();
    // Eight cores and 30 clips give 7 threads; 3 clips give at most 3. A core count of 0, meaning
    // unknown, gives one thread, and so does an empty list, whose thread ends at once.
    const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u,
                                  static_cast<unsigned>(std::max<size_t>(1, clips_.size())));
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        // fetch_add gives each index to one worker only, so no clip is taken twice and long clips
        // do not hold up the others. The returned samples are ignored; asking for them is what
        // gets them made.
        for (size_t k; (k = next_.fetch_add(1)) < clips_.size();) clips_[k]->samples();
      });
  }
  // Clearing the list allows repeated calls: a thread already joined cannot be joined again.
  void Join() {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  // Moving the counter to the end lets each worker finish its current clip and then stop, so exit
  // does not wait for the rest of the queue.
  ~Workers() {
    next_ = clips_.size();  // nothing new is begun
    Join();
  }

 private:
  std::vector<AudioClipPtr> clips_;
  std::atomic<size_t> next_{0};
  std::vector<std::thread> threads_;
};

Workers& TheWorkers() {
  Recipes();  // made first, so gone last
  static Workers workers;
  return workers;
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

// Returns without making any samples; the new clip is only entered in the map, so later calls for
// the name get the same pointer.
AudioClipPtr GameSounds::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const Recipe& r : Recipes()) {
    if (name != r.entry.name) continue;
    AudioClipPtr clip = DeferredClip(r);
    cache.emplace(r.entry.name, clip);
    return clip;
  }
  Log::Warning("GameSounds: no sound named '" + std::string(name) + "'");
  return nullptr;
}

// Bypasses both the shared clips and the cache folder, so the caller waits for the whole synthesis
// each time.
AudioClipPtr GameSounds::Make(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (name == r.entry.name) return Synthesise(r).ToClip(r.entry.name);
  return nullptr;
}

// Unlike Get, it leaves the shared map alone, so each call gives a separate clip.
AudioClipPtr GameSounds::Load(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (name == r.entry.name) return DeferredClip(r);
  return nullptr;
}

// With the recipe hash as the folder name, changed recipes look in a new folder and never pick up
// samples of the old ones.
std::filesystem::path GameSounds::CacheFolder(const std::filesystem::path& dataDir) {
  return dataDir / "cache" / "sounds" / kGameSoundsRecipeHash;
}

// An empty `dataDir` turns the cache off and still counts as success.
bool GameSounds::UseCache(const std::filesystem::path& dataDir) {
  std::filesystem::path folder;
  bool ok = true;
  if (!dataDir.empty()) {
    folder = CacheFolder(dataDir);
    // Samples of older recipes are of no more use.
    std::error_code ec;
    // If the parent folder does not exist yet, the error code leaves the iterator at its end and
    // nothing is removed.
    for (const auto& d : std::filesystem::directory_iterator(folder.parent_path(), ec))
      if (d.path().filename() != folder.filename()) std::filesystem::remove_all(d.path(), ec);
    if (!Files::EnsureDirectory(folder)) {
      Log::Warning("GameSounds: cannot create " + folder.string() + "; sounds are made every time");
      folder.clear();
      ok = false;
    }
  }
  // Locked only for the assignment, so workers asking for the folder do not wait for the disk work
  // above.
  std::lock_guard lock(gCacheMutex);
  gCacheFolder = folder;
  return ok;
}

void GameSounds::PrepareAll() {
  Workers& workers = TheWorkers();
  // Waiting for an earlier batch first means its clips count as ready below and are not queued
  // again.
  workers.Join();
  std::vector<AudioClipPtr> clips;
  for (const Recipe& r : Recipes())
    if (AudioClipPtr c = Get(r.entry.name); !c->ready()) clips.push_back(c);
  workers.Start(std::move(clips));
}

void GameSounds::WaitForAll() {
  TheWorkers().Join();
}

// Several fields may share a clip: "clickSound" and "ButtonClickSound" both get the one named
// "click". An unknown field gives null without a log line, unlike an unknown name in Get.
AudioClipPtr GameSounds::ForField(std::string_view field) {
  for (const auto& [f, name] : kFields)
    if (field == f) return Get(name);
  return nullptr;
}

std::vector<AudioClipPtr> GameSounds::Whistles() {
  return {Get("whistle_kickoff"), Get("whistle_intervention1"), Get("whistle_intervention2"),
          Get("whistle_intervention3")};
}

// Asks for every clip through Get, so samples not yet made are made here. It stops at the first
// failure and leaves the files already written in place; `error` may be null.
bool GameSounds::WriteWavFiles(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested, not the return value, which is also false when the folder already
  // exists.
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
