/*
 * Stores keyframes per bone and per named float, and samples them at a given time. Adding a key
 * keeps each track sorted and, for rotations, recomputes the slerp terms that depend on the keys
 * alone, so that sampling does less work. Single tracks are sampled by index; SampleBones does
 * many at once and searches each distinct list of key times at most once per call for the first 32
 * lists. The index of those lists is built lazily, so code that changes bone keys must clear
 * indexed_. Sampling takes the time as given; wrapping or clamping it to the clip is left to
 * LocalTime.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/util/MathUtil.h"

namespace {
// Keeps times ascending without duplicates and values parallel to it: a key at an existing time
// replaces the value. Adding 0.5 to {0, 1} inserts at index 1 in both vectors.
template <class T>
void InsertKey(std::vector<float>& times, std::vector<T>& values, float t, const T& v) {
  auto it = std::lower_bound(times.begin(), times.end(), t);
  // Taken before the insertion, which invalidates the iterator.
  std::size_t i = static_cast<std::size_t>(it - times.begin());
  if (it != times.end() && *it == t) {
    values[i] = v;
    return;
  }
  times.insert(it, t);
  values.insert(values.begin() + static_cast<std::ptrdiff_t>(i), v);
}

// Index of the key at or before t and the blend toward the next one.
bool Locate(const std::vector<float>& times, float t, std::size_t& i, float& f) {
  if (times.empty()) return false;
  // Times outside the keys hold the end value. A blend of 0 also tells callers not to read key i +
  // 1, which does not exist after the last key.
  if (t <= times.front()) {
    i = 0;
    f = 0.0f;
    return true;
  }
  if (t >= times.back()) {
    i = times.size() - 1;
    f = 0.0f;
    return true;
  }
  // t lies strictly between the first and last key here, so both neighbours exist. With keys {0,
  // 0.5, 2} and t = 0.8, the first later key is 2, so i is 1 and f is 0.3 / 1.5 = 0.2.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  i = static_cast<std::size_t>(it - times.begin()) - 1;
  float span = times[i + 1] - times[i];
  f = span > 0.0f ? (t - times[i]) / span : 0.0f;
  return true;
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), loop_(loop) {}

void AnimationClip::setLength(float seconds) {
  length_ = std::max(seconds, 0.0f);
}

// Finds the track or adds it. The reference holds only until another bone is added, since that may
// move the vector.
AnimationClip::BoneTrack& AnimationClip::Bone(std::string_view bone) {
  for (auto& t : bones_)
    if (t.bone == bone) return t;
  bones_.push_back(BoneTrack{std::string(bone), {}, {}, {}, {}});
  // bones_ and segments_ share their indices, so they have to grow together.
  segments_.emplace_back();
  return bones_.back();
}

void AnimationClip::AddRotationKey(std::string_view bone, float time, const glm::quat& q) {
  BoneTrack& t = Bone(bone);
  // Normalised because UpdateSegments takes the dot product of two keys as the cosine of the angle
  // between them, which is true only for unit quaternions.
  InsertKey(t.rotationTimes, t.rotations, time, glm::normalize(q));
  UpdateSegments(static_cast<std::size_t>(&t - bones_.data()));
  indexed_ = false;
}

// The same steps as glm::slerp, split into what depends on the keys alone and
// what depends on the blend factor, so samples come out bit for bit the same.
void AnimationClip::UpdateSegments(std::size_t track) {
  const std::vector<glm::quat>& keys = bones_[track].rotations;
  std::vector<Segment>& out = segments_[track];
  // Segment i joins keys i and i + 1, so n keys give n - 1 segments, and one key gives none. The
  // whole track is rebuilt, because an inserted key changes the segments on both sides and shifts
  // the later ones.
  out.assign(keys.size() > 1 ? keys.size() - 1 : 0, Segment{});
  for (std::size_t i = 0; i < out.size(); ++i) {
    Segment& s = out[i];
    s.to = keys[i + 1];
    float cosTheta = glm::dot(keys[i], keys[i + 1]);
    // q and -q are the same rotation; flipping the sign takes the shorter way round. A dot product
    // of -0.9 becomes 0.9 with the target negated.
    if (cosTheta < 0.0f) {
      s.to = -keys[i + 1];
      cosTheta = -cosTheta;
    }
    // For nearly equal keys the sine approaches zero and cannot serve as a divisor, so these blend
    // linearly. A cosine rounded slightly above 1 also lands here and never reaches acos.
    s.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!s.linear) {
      s.angle = std::acos(cosTheta);
      s.sinAngle = std::sin(s.angle);
    }
  }
}

void AnimationClip::AddRotationKey(std::string_view bone, float time, const glm::vec3& deg) {
  AddRotationKey(bone, time, Quat::Euler(deg));
}

void AnimationClip::AddPositionKey(std::string_view bone, float time, const glm::vec3& p) {
  BoneTrack& t = Bone(bone);
  InsertKey(t.positionTimes, t.positions, time, p);
  // No segments to rebuild for positions, but the key times have changed, so the index is stale.
  indexed_ = false;
}

void AnimationClip::AddFloatKey(std::string_view property, float time, float value) {
  auto it = std::find_if(floats_.begin(), floats_.end(),
                         [&](const FloatTrack& f) { return f.property == property; });
  if (it == floats_.end()) {
    floats_.push_back(FloatTrack{std::string(property), {}, {}});
    // Fetched again because push_back may have moved the storage. Float tracks are not part of the
    // key-time index, so indexed_ stays as it is.
    it = floats_.end() - 1;
  }
  InsertKey(it->times, it->values, time, value);
}

void AnimationClip::AddEvent(float normalizedTime, std::string name) {
  Event e{std::clamp(normalizedTime, 0.0f, 1.0f), std::move(name)};
  // upper_bound puts an event after those with the same time, so equal times keep the order in
  // which they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.normalizedTime,
                             [](float t, const Event& x) { return t < x.normalizedTime; });
  events_.insert(it, std::move(e));
}

int AnimationClip::BoneTrackIndex(std::string_view bone) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].bone == bone) return static_cast<int>(i);
  // The sampling methods treat -1 as a missing track, so the result can be passed on unchecked.
  return -1;
}

int AnimationClip::FloatTrackIndex(std::string_view property) const {
  for (std::size_t i = 0; i < floats_.size(); ++i)
    if (floats_[i].property == property) return static_cast<int>(i);
  return -1;
}

float AnimationClip::LocalTime(float seconds) const {
  if (length_ <= 0.0f) return 0.0f;
  if (loop_) {
    // fmod gives a time inside the first pass back unchanged: skip the call.
    if (seconds >= 0.0f && seconds < length_) return seconds;
    // With a length of 2, 5 seconds gives 1. fmod keeps the sign, so -0.5 stays -0.5 and is lifted
    // to 1.5.
    float t = std::fmod(seconds, length_);
    return t < 0.0f ? t + length_ : t;
  }
  return std::clamp(seconds, 0.0f, length_);
}

glm::quat AnimationClip::Blend(std::size_t track, std::size_t key, float f) const {
  const glm::quat& x = bones_[track].rotations[key];
  // Besides saving work, this keeps the last key from reaching for a segment that does not exist.
  if (f <= 0.0f) return x;
  const Segment& s = segments_[track][key];
  if (s.linear)
    return glm::quat(glm::mix(x.w, s.to.w, f), glm::mix(x.x, s.to.x, f), glm::mix(x.y, s.to.y, f),
                     glm::mix(x.z, s.to.z, f));
  // The slerp weights are sin((1 - f) * angle) and sin(f * angle), each over sin(angle). For an
  // angle of 60 degrees and f = 0.5, both are 0.5 / 0.866, about 0.577.
  return (std::sin((1.0f - f) * s.angle) * x + std::sin(f * s.angle) * s.to) / s.sinAngle;
}

bool AnimationClip::SampleRotation(int track, float time, glm::quat& out) const {
  // When this or the search fails, out is left untouched, so a caller can put a default there
  // first.
  if (track < 0 || track >= static_cast<int>(bones_.size())) return false;
  std::size_t i;
  float f;
  if (!Locate(bones_[track].rotationTimes, time, i, f)) return false;
  out = Blend(static_cast<std::size_t>(track), i, f);
  return true;
}

bool AnimationClip::SamplePosition(int track, float time, glm::vec3& out) const {
  if (track < 0 || track >= static_cast<int>(bones_.size())) return false;
  const BoneTrack& t = bones_[track];
  std::size_t i;
  float f;
  if (!Locate(t.positionTimes, time, i, f)) return false;
  out = f > 0.0f ? glm::mix(t.positions[i], t.positions[i + 1], f) : t.positions[i];
  return true;
}

bool AnimationClip::SampleFloat(int track, float time, float& out) const {
  if (track < 0 || track >= static_cast<int>(floats_.size())) return false;
  const FloatTrack& t = floats_[track];
  std::size_t i;
  float f;
  if (!Locate(t.times, time, i, f)) return false;
  out = f > 0.0f ? t.values[i] + (t.values[i + 1] - t.values[i]) * f : t.values[i];
  return true;
}

// Gives each distinct list of key times a number, comparing by content, so bones keyed at the same
// times share one. An empty list gets -1. Although const, this writes the cached members.
void AnimationClip::IndexKeyTimes() const {
  std::vector<const std::vector<float>*> lists;
  auto listOf = [&](const std::vector<float>& times) {
    if (times.empty()) return -1;
    for (std::size_t k = 0; k < lists.size(); ++k)
      if (*lists[k] == times) return static_cast<int>(k);
    lists.push_back(&times);
    return static_cast<int>(lists.size()) - 1;
  };
  rotationTimeList_.clear();
  positionTimeList_.clear();
  for (const BoneTrack& t : bones_) {
    rotationTimeList_.push_back(listOf(t.rotationTimes));
    positionTimeList_.push_back(listOf(t.positionTimes));
  }
  timeLists_ = static_cast<int>(lists.size());
  indexed_ = true;
}

void AnimationClip::SampleBones(float time, const std::vector<int>& tracks, glm::quat* rotations,
                                glm::vec3* positions) const {
  // rotations and positions run parallel to tracks and need a slot for each entry. Slots whose
  // track is missing or has no keys are not written, so the caller's values there remain.
  if (!indexed_) IndexKeyTimes();
  // Where the time falls in each key-time list, searched when first needed
  // (a bit per list says which are found; the arrays stay uninitialised).
  constexpr int kMaxLists = 32;
  std::size_t keys[kMaxLists];
  float blends[kMaxLists];
  std::uint32_t found = 0;
  const int nb = static_cast<int>(bones_.size());
  auto locate = [&](int list, const std::vector<float>& times, std::size_t& i, float& f) {
    // Lists past the 32 bits of the mask are searched afresh each time; the result is the same,
    // only without the reuse.
    if (list >= kMaxLists) return Locate(times, time, i, f);
    const std::uint32_t bit = 1u << list;
    if (!(found & bit)) {
      // The return value can be ignored: empty lists have the number -1 and never get this far.
      Locate(times, time, keys[list], blends[list]);
      found |= bit;
    }
    i = keys[list];
    f = blends[list];
    return true;
  };
  for (std::size_t n = 0; n < tracks.size(); ++n) {
    const int track = tracks[n];
    if (track < 0 || track >= nb) continue;
    const BoneTrack& t = bones_[track];
    std::size_t i;
    float f;
    if (int list = rotationTimeList_[track]; list >= 0 && locate(list, t.rotationTimes, i, f))
      rotations[n] = Blend(static_cast<std::size_t>(track), i, f);
    if (int list = positionTimeList_[track]; list >= 0 && locate(list, t.positionTimes, i, f))
      positions[n] = f > 0.0f ? glm::mix(t.positions[i], t.positions[i + 1], f) : t.positions[i];
  }
}
