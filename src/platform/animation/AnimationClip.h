#pragma once
// Keyframed animation: per bone a local rotation and/or position track, named float
// properties (for menus: "alpha", "scale" ...), and events at normalised times.
// Sampling interpolates linearly (rotations spherically); before the first and after the
// last key a track holds its end value. Clips are shared by every Animator that plays them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class AnimationClip {
 public:
  struct BoneTrack {
    std::string bone;
    std::vector<float> rotationTimes;
    std::vector<glm::quat> rotations;
    std::vector<float> positionTimes;
    std::vector<glm::vec3> positions;
  };
  struct FloatTrack {
    std::string property;
    std::vector<float> times;
    std::vector<float> values;
  };
  struct Event {
    float normalizedTime;  // 0 start, 1 end
    std::string name;
  };

  explicit AnimationClip(std::string name = {}, float length = 1.0f, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  void setLength(float seconds);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  // Keys may come in any order; a key at an existing time replaces it.
  void AddRotationKey(std::string_view bone, float time, const glm::quat& localRotation);
  // Euler angles in degrees (Quat::Euler order).
  void AddRotationKey(std::string_view bone, float time, const glm::vec3& localEulerDeg);
  void AddPositionKey(std::string_view bone, float time, const glm::vec3& localPosition);
  void AddFloatKey(std::string_view property, float time, float value);
  void AddEvent(float normalizedTime, std::string name);

  const std::vector<BoneTrack>& boneTracks() const { return bones_; }
  const std::vector<FloatTrack>& floatTracks() const { return floats_; }
  const std::vector<Event>& events() const { return events_; }
  int BoneTrackIndex(std::string_view bone) const;
  int FloatTrackIndex(std::string_view property) const;

  // Clip time for `seconds` since the start: wrapped when looping, else clamped.
  float LocalTime(float seconds) const;
  // Samples at a clip time; false when the track has no such keys.
  bool SampleRotation(int track, float time, glm::quat& out) const;
  bool SamplePosition(int track, float time, glm::vec3& out) const;
  bool SampleFloat(int track, float time, float& out) const;
  // Samples bone tracks at one clip time, as SampleRotation and SamplePosition would:
  // for each i, tracks[i] names a bone track (or -1) and rotations[i] / positions[i]
  // are set when it has such keys, else left as they are. Tracks with the same key
  // times (the usual case) share one search for the time.
  void SampleBones(float time, const std::vector<int>& tracks, glm::quat* rotations,
                   glm::vec3* positions) const;

 private:
  // What a spherical blend between two neighbouring keys needs besides the blend
  // factor, worked out once when the keys are set (sampling then needs no acos).
  struct Segment {
    glm::quat to;  // the later key, negated when that is the shorter way round
    float angle = 0.0f;
    float sinAngle = 0.0f;
    bool linear = false;  // keys almost equal: a plain blend
  };
  BoneTrack& Bone(std::string_view bone);
  void UpdateSegments(std::size_t track);
  glm::quat Blend(std::size_t track, std::size_t key, float f) const;
  void IndexKeyTimes() const;
  // Per bone track: which of the clip's distinct key-time lists its rotation and
  // position keys use (-1: none); worked out on first use after keys change.
  mutable std::vector<int> rotationTimeList_, positionTimeList_;
  mutable int timeLists_ = 0;
  mutable bool indexed_ = false;
  std::vector<std::vector<Segment>> segments_;  // per bone track, per rotation key pair
  std::string name_;
  float length_;
  bool loop_;
  std::vector<BoneTrack> bones_;
  std::vector<FloatTrack> floats_;
  std::vector<Event> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;
