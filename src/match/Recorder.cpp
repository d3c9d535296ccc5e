#include "match/Recorder.h"

#include <algorithm>
#include <unordered_map>

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "profile/Defs.h"

Recorder::Recorder()
    : audio(Defs::recordFrames, nullptr),
      audioVolume(Defs::recordFrames, 0.0f),
      time(Defs::recordFrames, 0.0f),
      frameTime(Defs::recordFrames, 0.0f),
      size(Defs::recordFrames) {}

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
  poseNodesDirty_ = true;
}

void Recorder::Reset() {
  writePos = readPos = 0;
  wrapped = false;
  size = Defs::recordFrames;
  audio[0] = nullptr;
}

void Recorder::BuildPoseNodes() {
  poseNodes_.clear();
  objectNode_.clear();
  std::unordered_map<const Transform*, int> index;
  std::vector<Transform*> chain;
  for (auto& o : objects) {
    chain.clear();
    for (Transform* t = o->transform; t && !index.count(t); t = t->parent()) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      Transform* parent = (*it)->parent();
      PoseNode n;
      n.transform = *it;
      n.parent = parent ? index.at(parent) : -1;
      index[*it] = static_cast<int>(poseNodes_.size());
      poseNodes_.push_back(n);
    }
    objectNode_.push_back(index.at(o->transform));
  }
  poseNodesDirty_ = false;
}

bool Recorder::PoseNodesValid() const {
  if (poseNodesDirty_) return false;
  for (const PoseNode& n : poseNodes_) {
    const Transform* parent = n.transform->parent();
    if (parent != (n.parent < 0 ? nullptr : poseNodes_[n.parent].transform)) return false;
  }
  return true;
}

void Recorder::Record(float gameTime, float deltaTime) {
  // Reparented objects (a model swap) get their chains again.
  if (!PoseNodesValid()) BuildPoseNodes();
  for (PoseNode& n : poseNodes_) {
    const Transform& t = *n.transform;
    const glm::mat3 local =
        glm::mat3_cast(t.localRotation()) * glm::mat3(glm::vec3(t.localScale().x, 0, 0),
                                                      glm::vec3(0, t.localScale().y, 0),
                                                      glm::vec3(0, 0, t.localScale().z));
    if (n.parent < 0) {
      n.position = t.localPosition();
      n.linear = local;
      n.rotation = t.localRotation();
    } else {
      const PoseNode& p = poseNodes_[n.parent];
      n.position = p.position + p.linear * t.localPosition();
      n.linear = p.linear * local;
      n.rotation = p.rotation * t.localRotation();
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const PoseNode& n = poseNodes_[objectNode_[i]];
    objects[i]->Record(writePos, n.position, n.rotation);
  }
  time[writePos] = gameTime;
  frameTime[writePos] = deltaTime;
}

void Recorder::RecordNextFrame() {
  if (++writePos >= size) {
    writePos = 0;
    wrapped = true;
  }
  audio[writePos] = nullptr;
}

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

void Recorder::PlaybackNormalize() {
  if (!wrapped) return;
  const int w = writePos;
  for (auto& o : objects) o->Rotate(w);
  std::rotate(audio.begin(), audio.begin() + w, audio.end());
  std::rotate(audioVolume.begin(), audioVolume.begin() + w, audioVolume.end());
  std::rotate(time.begin(), time.begin() + w, time.end());
  std::rotate(frameTime.begin(), frameTime.begin() + w, frameTime.end());
  writePos = size - 1;
}

int32_t Recorder::LastPlayable() const {
  return wrapped ? writePos : writePos - 1;
}

void Recorder::PlaybackCurrentFrame() {
  for (auto& o : objects) o->Apply(readPos);
}

void Recorder::PlaybackCurrentAudioFrame() {
  if (AudioSource* s = audio[readPos]) {
    s->volume = audioVolume[readPos];
    s->Play();
  }
}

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
