/*
 * Records the match into a ring of frames and plays it back on the live objects. Record stores the
 * local poses of the objects and their ancestors in slot writePos, and RecordNextFrame moves on to
 * the next slot. World poses are worked out only when a slot is played, or when the parent chains
 * are about to change. For playback, SaveObjects must come first because frames overwrite the live
 * transforms; PlaybackNormalize then puts a wrapped ring in order, readPos walks through it, and
 * RestoreObjects brings the live poses back.
 */
#include "match/Recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "profile/Defs.h"

namespace {
// A frame is written once and read back only if a replay is shown: stores that
// go past the cache keep the ring (megabytes) from evicting the match's data.
void CopyPastCache(void* dst, const void* src, std::size_t bytes) {
#if defined(__SSE2__)
  char* d = static_cast<char*>(dst);
  const char* s = static_cast<const char*>(src);
  // The streaming store needs a 16-byte aligned target, so the bytes up to the boundary are copied
  // normally. An address 4 past a boundary gives a head of 12; an aligned one gives 16 % 16 = 0.
  const std::size_t head = std::min(bytes, (16 - reinterpret_cast<std::uintptr_t>(d) % 16) % 16);
  std::memcpy(d, s, head);
  d += head, s += head, bytes -= head;
  for (; bytes >= 16; bytes -= 16, d += 16, s += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(d),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  std::memcpy(d, s, bytes);
  // Streaming stores are weakly ordered; the fence completes them before any later store becomes
  // visible.
  _mm_sfence();
#else
  std::memcpy(dst, src, bytes);
#endif
}
}  // namespace

// Slots start out as resolved, so ResolveAll skips those never recorded, whose pose memory is
// uninitialised.
Recorder::Recorder()
    : audio(Defs::recordFrames, nullptr),
      audioVolume(Defs::recordFrames, 0.0f),
      time(Defs::recordFrames, 0.0f),
      frameTime(Defs::recordFrames, 0.0f),
      size(Defs::recordFrames),
      resolved_(Defs::recordFrames, 1) {}

// A copy records on its own: the registrations stay with the original.
Recorder::Recorder(const Recorder& o) : Recorder() {
  setEnabled(o.enabled());
}

void Recorder::Start() {
  Reset();
}

void Recorder::AddObject(GameObject* object, uint32_t recordFlags) {
  if (!object) return;
  objects.push_back(std::make_unique<RecordObject>(object, recordFlags, size));
  // The chains are rebuilt at the next Record, so adding several objects in a row costs one
  // rebuild.
  poseNodesDirty_ = true;
}

void Recorder::Reset() {
  writePos = readPos = 0;
  wrapped = false;
  size = Defs::recordFrames;
  audio[0] = nullptr;
}

// Lists every transform needed to compose the objects' world poses, each once and parents before
// children. This replaces the frame store, so older frames must be resolved before the call.
void Recorder::BuildPoseNodes() {
  poseNodes_.clear();
  objectNode_.clear();
  withSprite_.clear();
  for (auto& o : objects)
    if (!o->spriteRendererActive.empty()) withSprite_.push_back(o.get());
  std::unordered_map<const Transform*, int> index;
  std::vector<Transform*> chain;
  for (auto& o : objects) {
    chain.clear();
    // Climbs until the root or an ancestor already listed. For a hand under an arm under a body
    // the chain is hand, arm, body; added in reverse they become nodes 0 body, 1 arm and 2 hand,
    // with parents -1, 0 and 1.
    for (Transform* t = o->transform; t && !index.count(t); t = t->parent()) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      Transform* parent = (*it)->parent();
      PoseNode n;
      n.transform = *it;
      n.parentTransform = parent;
      n.parent = parent ? index.at(parent) : -1;
      index[*it] = static_cast<int>(poseNodes_.size());
      poseNodes_.push_back(n);
    }
    objectNode_.push_back(index.at(o->transform));
  }
  static_assert(std::is_trivially_default_constructible_v<LocalPose>);
  // Untouched until recorded: a short recording never maps the whole ring.
  nodeFrames_ =
      std::make_unique_for_overwrite<LocalPose[]>(static_cast<size_t>(size) * poseNodes_.size());
  poseNodesDirty_ = false;
  reparentsSeen_ = GameObject::reparentCount();
}

// Writes the frame in any case, then returns false if a listed transform has a new parent, which
// means that the frame doesn't fit the chains.
bool Recorder::CaptureLocalPoses() {
  const size_t n = poseNodes_.size();
  staging_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    staging_[i] = poseNodes_[i].transform->local();
  }
  CopyPastCache(nodeFrames_.get() + static_cast<size_t>(writePos) * n, staging_.data(),
                n * sizeof(LocalPose));
  // The chains are only looked at again when some object was reparented.
  if (GameObject::reparentCount() == reparentsSeen_) return true;
  for (size_t i = 0; i < n; ++i)
    if (poseNodes_[i].transform->parent() != poseNodes_[i].parentTransform) return false;
  reparentsSeen_ = GameObject::reparentCount();
  return true;
}

// Composes the world poses of one slot, at most once per recording of it.
void Recorder::Resolve(int slot) {
  // The objects' pose arrays are made when a replay first needs them.
  if (!objects.empty() && static_cast<int>(objects.back()->position.size()) < size)
    for (auto& o : objects) o->EnsureSlots(size);
  if (resolved_[slot]) return;
  resolved_[slot] = 1;
  if (poseNodes_.empty()) return;
  const LocalPose* frame = nodeFrames_.get() + static_cast<size_t>(slot) * poseNodes_.size();
  std::vector<Placed>& world = placed_;
  world.resize(poseNodes_.size());
  // Parents come first in the list, so a parent's world pose is ready when its child needs it.
  // With an unrotated parent at x = 10 and scale 2, a child at local x = 1 lands at 10 + 2 * 1 =
  // 12. Scale goes into the linear part only, so the rotation stays a pure quaternion product.
  for (size_t i = 0; i < poseNodes_.size(); ++i) {
    const LocalPose& l = frame[i];
    const glm::mat3 local = glm::mat3_cast(l.rotation) * glm::mat3(glm::vec3(l.scale.x, 0, 0),
                                                                   glm::vec3(0, l.scale.y, 0),
                                                                   glm::vec3(0, 0, l.scale.z));
    const int parent = poseNodes_[i].parent;
    if (parent < 0) {
      world[i] = {l.position, local, l.rotation};
    } else {
      const Placed& p = world[parent];
      world[i] = {p.position + p.linear * l.position, p.linear * local, p.rotation * l.rotation};
    }
  }
  // Objects added since the chains were built have no pose in older frames.
  for (size_t i = 0; i < std::min(objects.size(), objectNode_.size()); ++i) {
    const Placed& w = world[objectNode_[i]];
    objects[i]->position[slot] = w.position;
    objects[i]->rotation[slot] = w.rotation;
  }
}

void Recorder::ResolveAll() {
  for (int slot = 0; slot < size; ++slot) Resolve(slot);
}

void Recorder::Record(float gameTime, float deltaTime) {
  if (poseNodesDirty_) {
    // Frames recorded with the old chains get their world poses first.
    if (!poseNodes_.empty()) ResolveAll();
    BuildPoseNodes();
  }
  // The slot just written doesn't match the old chains, so it is marked resolved to keep
  // ResolveAll away from it. The second capture can't fail, because the rebuild has just taken
  // over the current parents.
  if (!CaptureLocalPoses()) {
    // Reparented objects (a model swap): older frames are composed with the
    // chains they were recorded with, then this one again with new chains.
    resolved_[writePos] = 1;
    ResolveAll();
    BuildPoseNodes();
    CaptureLocalPoses();
  }
  resolved_[writePos] = 0;
  for (RecordObject* o : withSprite_) o->Record(writePos);
  time[writePos] = gameTime;
  frameTime[writePos] = deltaTime;
}

// Clears the new slot's sound, since a sound may be recorded there before the frame itself, and a
// wrapped slot would otherwise replay its old one.
void Recorder::RecordNextFrame() {
  if (++writePos >= size) {
    writePos = 0;
    wrapped = true;
  }
  audio[writePos] = nullptr;
}

// A slot holds one sound, so a later clip in the same frame replaces the earlier one. Each clip
// gets a single source, reused whenever it is recorded again.
void Recorder::RecordAudioClip(const AudioClipPtr& clip, float volume) {
  if (!clip || volume == 0.0f) return;
  AudioSource* source = nullptr;
  for (AudioSource* s : audioSources)
    if (s->clip == clip) source = s;
  if (!source) {
    source = gameObject()->AddComponent<AudioSource>();
    source->clip = clip;
    source->playOnAwake = false;
    source->loop = false;
    audioSources.push_back(source);
  }
  audio[writePos] = source;
  audioVolume[writePos] = volume;
}

int32_t Recorder::RecordSize() const {
  return wrapped ? size : std::max(writePos - 1, 0);
}

int32_t Recorder::PlaybackSize() const {
  return std::max(writePos - 1, 0);
}

// Turns the ring so that the slot at writePos becomes slot 0: with 5 slots and writePos 2, old
// slots 2, 3, 4, 0, 1 become 0 to 4. All slots are resolved first because the local poses are not
// rotated and would no longer match their slot numbers. The wrapped flag stays set, so
// LastPlayable then gives the last slot.
void Recorder::PlaybackNormalize() {
  if (!wrapped) return;
  const int w = writePos;
  ResolveAll();
  for (auto& o : objects) o->Rotate(w);
  std::rotate(audio.begin(), audio.begin() + w, audio.end());
  std::rotate(audioVolume.begin(), audioVolume.begin() + w, audioVolume.end());
  std::rotate(time.begin(), time.begin() + w, time.end());
  std::rotate(frameTime.begin(), frameTime.begin() + w, frameTime.end());
  writePos = size - 1;
}

// Before the first wrap the slot at writePos is left out; with writePos 0 the result is -1, so
// playback can't advance.
int32_t Recorder::LastPlayable() const {
  return wrapped ? writePos : writePos - 1;
}

void Recorder::PlaybackCurrentFrame() {
  Resolve(readPos);
  for (auto& o : objects) o->Apply(readPos);
}

void Recorder::PlaybackCurrentAudioFrame() {
  if (AudioSource* s = audio[readPos]) {
    s->volume = audioVolume[readPos];
    s->Play();
  }
}

// Returns true only when it could not advance: with a last playable slot of 4, the step from 3 to
// 4 still returns false and the next call returns true. The frame is applied either way.
bool Recorder::PlaybackNext(bool autoPlayback) {
  bool atEnd = true;
  if (readPos < LastPlayable()) {
    ++readPos;
    atEnd = false;
  }
  PlaybackCurrentFrame();
  if (autoPlayback) PlaybackCurrentAudioFrame();
  return atEnd;
}

void Recorder::PlaybackPrev() {
  if (readPos > 0) --readPos;
  PlaybackCurrentFrame();
  PlaybackCurrentAudioFrame();
}

void Recorder::PlaybackRewind() {
  readPos = 0;
  PlaybackCurrentFrame();
  PlaybackCurrentAudioFrame();
}

// Unlike stepping back or rewinding, a seek plays no sound.
void Recorder::PlaybackSeek(int32_t position) {
  // A seek past the buffer's last slot (the slider's rounding) stays inside it.
  readPos = std::clamp(std::min(writePos, position), 0, size - 1);
  PlaybackCurrentFrame();
}

float Recorder::PlaybackGameTime() const {
  return time[readPos];
}

float Recorder::PlaybackGameTime(int32_t frame) const {
  return time[std::clamp(frame, 0, size - 1)];
}

// Gives the recorded duration of the current frame as the wait before the next; true means there
// is no next frame.
bool Recorder::PlaybackGetDelayOfFrame(float& nextTime) const {
  if (readPos >= LastPlayable()) {
    nextTime = 0.0f;
    return true;
  }
  nextTime = frameTime[readPos];
  return false;
}

void Recorder::PlaybackStopAllAudioClips() {
  for (AudioSource* s : audioSources) s->Stop();
}

// Silences sources without stopping them; the next recorded sound sets its source's volume again.
void Recorder::PlaybackMuteAllAudioClips() {
  for (AudioSource* s : audioSources) {
    s->volume = 0.0f;
    s->ApplyVolume();
  }
}

void Recorder::SaveObjects() {
  for (auto& o : objects) o->Save();
}

void Recorder::RestoreObjects() {
  for (auto& o : objects) o->Restore();
}
