/*
 * Plays audio clips on SDL2_mixer channels. Play converts a clip to the device's output format,
 * reusing a cached conversion of the same clip and pitch, and either starts it at once or leaves
 * it waiting. Update counts the waiting voices down and starts them, forgets finished ones and
 * then drops conversions that nothing uses, so it has to be called regularly. The mixer reuses
 * finished channels, so a voice counts as the owner of its channel only while channelOwner_ still
 * holds its id.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/sdl/MixerLibrary.h"
#include "platform/io/Log.h"

namespace {
// Only reached once a device is open, so the library is loaded.
const MixerLibrary& Mix() {
  return *MixerLibrary::Get(nullptr);
}
}  // namespace

// On failure after the subsystem is up, it is shut down again, so SDL's init count stays balanced.
// `why` may be null.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* why) {
  if (!MixerLibrary::Get(why)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (why) *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device may open with other values than those requested, so the real ones are read back;
  // ChunkFor converts clips to them.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix().QuerySpec(&freq, &format, &channels);
  // Matches the size of channelOwner_, which is indexed by mixer channel number.
  Mix().AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(freq, format, channels));
}

std::unique_ptr<AudioDevice> SdlAudioDevice::OpenOrNull() {
  std::string why;
  if (auto d = Open(&why)) {
    Log::Infof("SdlAudioDevice: opened {} Hz, {} channels", d->frequency_, d->outChannels_);
    return d;
  }
  Log::Warning("SdlAudioDevice: no audio device (" + why + "), playing without sound");
  return std::make_unique<NullAudioDevice>();
}

SdlAudioDevice::SdlAudioDevice(int frequency, unsigned short format, int channels)
    : frequency_(frequency), format_(format), outChannels_(channels), channelOwner_(kChannels, 0) {}

// Channels stop before their chunks are freed, and chunks are freed while the mixer is still open.
SdlAudioDevice::~SdlAudioDevice() {
  Mix().HaltChannel(-1);
  for (auto& c : chunks_) Mix().FreeChunk(c->chunk);
  chunks_.clear();
  Mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives the cached conversion or makes one; null for an unusable clip or a failed conversion.
// Pitches are compared exactly, so a slightly different pitch gets its own copy.
SdlAudioDevice::Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip, float pitch) {
  for (auto& c : chunks_)
    if (c->clip == clip && c->pitch == pitch) return c.get();
  if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 || clip->samples().empty())
    return nullptr;
  // Pitch is a change of playback rate: the clip is converted as if it had
  // been recorded at rate x pitch.
  int srcRate = std::max(1, static_cast<int>(std::lround(clip->sampleRate * pitch)));
  SDL_AudioCVT cvt;
  // With 44100 Hz output, a 22050 Hz clip at pitch 2 is declared as 44100 Hz, keeps its sample
  // count and so lasts half as long.
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), srcRate, format_,
                        static_cast<Uint8>(outChannels_), frequency_) < 0) {
    Log::Warning(std::string("SdlAudioDevice: cannot convert clip ") + clip->name + ": " +
                 SDL_GetError());
    return nullptr;
  }
  auto c = std::make_unique<Chunk>();
  c->clip = clip;
  c->pitch = pitch;
  const int bytes = static_cast<int>(clip->samples().size() * sizeof(float));
  // SDL converts in place and may need more room on the way than the input takes, so the buffer is
  // len_mult times the input size.
  c->data.resize(static_cast<size_t>(bytes) * std::max(1, cvt.len_mult));
  std::memcpy(c->data.data(), clip->samples().data(), static_cast<size_t>(bytes));
  cvt.buf = c->data.data();
  cvt.len = bytes;
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning(std::string("SdlAudioDevice: cannot convert clip ") + clip->name + ": " +
                 SDL_GetError());
    return nullptr;
  }
  // len_cvt is filled in by the conversion; without one the copied input is already the output.
  const int outBytes = cvt.needed ? cvt.len_cvt : bytes;
  c->data.resize(static_cast<size_t>(outBytes));
  // The mixer chunk points into `data` instead of copying it, so `data` must not be resized from
  // here on and must outlive the chunk.
  c->chunk = Mix().QuickLoad_RAW(c->data.data(), static_cast<Uint32>(outBytes));
  if (!c->chunk) return nullptr;
  chunks_.push_back(std::move(c));
  return chunks_.back().get();
}

// Returns 0 when nothing could be played. Ids count up from 1, which leaves 0 free to mean "no
// voice" here and "no owner" in channelOwner_.
VoiceId SdlAudioDevice::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                             float delay) {
  if (!clip) return 0;
  Chunk* chunk = ChunkFor(clip, std::clamp(pitch, 0.05f, 8.0f));
  if (!chunk) return 0;
  VoiceId id = next_++;
  Voice v;
  v.chunk = chunk;
  v.volume = volume;
  v.loop = loop;
  v.delay = std::max(0.0f, delay);
  // An immediate voice is stored only if it got a channel; a delayed one is stored now and may
  // still fail to get one in Update.
  if (v.delay <= 0.0 && !Start(id, v)) return 0;
  voices_[id] = v;
  return id;
}

bool SdlAudioDevice::Start(VoiceId id, Voice& v) {
  // The first -1 asks for any free channel, the last argument is -1 for endless looping. The
  // result is negative when all channels are busy.
  int ch = Mix().PlayChannel(-1, v.chunk->chunk, v.loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return false;
  v.channel = ch;
  // Zero would still read as waiting in Sounding, so a started voice gets a negative delay.
  v.delay = -1.0;
  channelOwner_[static_cast<size_t>(ch)] = id;
  // A mixer channel keeps the volume of its previous sound, so it is set on each start.
  ApplyVolume(v);
  if (paused_) Mix().Pause(ch);
  return true;
}

// Both factors are clamped to 0..1 first: voice 0.5 with master 0.5 gives 0.25 x 128 = 32.
void SdlAudioDevice::ApplyVolume(const Voice& v) const {
  if (v.channel < 0) return;
  float vol = std::clamp(v.volume, 0.0f, 1.0f) * std::clamp(master_, 0.0f, 1.0f);
  Mix().Volume(v.channel, static_cast<int>(std::lround(vol * MIX_MAX_VOLUME)));
}

// True for waiting voices too. The mixer reports a paused channel as playing, so a pause does not
// make Update drop its voices.
bool SdlAudioDevice::Sounding(VoiceId id, const Voice& v) const {
  if (v.delay >= 0.0) return true;  // waiting for its start
  return v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id &&
         Mix().Playing(v.channel);
}

void SdlAudioDevice::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const Voice& v = it->second;
  // The channel may have passed to a later voice, which must not be cut off.
  if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == voice) {
    Mix().HaltChannel(v.channel);
    channelOwner_[static_cast<size_t>(v.channel)] = 0;
  }
  voices_.erase(it);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  // A waiting voice has no channel yet; its stored volume takes effect in Start.
  if (Sounding(voice, it->second)) ApplyVolume(it->second);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Sounding(voice, it->second);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
  master_ = volume;
  for (auto& [id, v] : voices_)
    if (v.delay < 0.0 && Sounding(id, v)) ApplyVolume(v);
}

void SdlAudioDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused)
    Mix().Pause(-1);
  else
    Mix().Resume(-1);
}

void SdlAudioDevice::Update(float realDt) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.delay >= 0.0 && !paused_) {
      v.delay -= realDt;
      if (v.delay <= 0.0 && !Start(it->first, v)) {
        it = voices_.erase(it);
        continue;
      }
    }
    if (!Sounding(it->first, v))
      it = voices_.erase(it);
    else
      ++it;
  }
  PurgeChunks();
}

void SdlAudioDevice::PurgeChunks() {
  // A converted clip goes once nobody but this cache holds the clip (one
  // chunk per pitch may share it) and no channel plays it.
  auto heldByCache = [&](const AudioClipPtr& clip) {
    long n = 0;
    for (const auto& c : chunks_) n += c->clip == clip ? 1 : 0;
    return n;
  };
  // Collected first and erased afterwards, because heldByCache counts over chunks_, whose entries
  // are moved about during erase_if.
  std::vector<Chunk*> unused;
  for (const auto& c : chunks_) {
    if (c->clip.use_count() > heldByCache(c->clip)) continue;
    bool busy = false;
    for (const auto& [id, v] : voices_) busy = busy || v.chunk == c.get();
    // Voices hold raw pointers to chunks and the mixer reads their data, so both are checked
    // before a chunk may go.
    for (int ch = 0; ch < kChannels && !busy; ++ch)
      busy = Mix().Playing(ch) && Mix().GetChunk(ch) == c->chunk;
    if (!busy) unused.push_back(c.get());
  }
  std::erase_if(chunks_, [&](const std::unique_ptr<Chunk>& c) {
    if (std::find(unused.begin(), unused.end(), c.get()) == unused.end()) return false;
    Mix().FreeChunk(c->chunk);
    return true;
  });
}
