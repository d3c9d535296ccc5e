#pragma once
// The in-memory replay: a ring of Defs::recordFrames frames holding every
// registered object's pose, the game clock, the frame time and at most one
// sound per frame. The match records at the end of each frame of play and
// resets at every kick-off; the replay menu plays it back.
#include <cstdint>
#include <memory>
#include <vector>

#include "match/RecordObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Transform;

class AudioSource;

class Recorder : public CloneableComponent<Recorder> {
 public:
  std::vector<std::unique_ptr<RecordObject>> objects;
  std::vector<AudioSource*> audioSources;  // one per distinct clip ever recorded
  std::vector<AudioSource*> audio;         // sound started in each frame, or null
  std::vector<float> audioVolume;
  std::vector<float> time;
  std::vector<float> frameTime;
  int32_t writePos = 0;
  int32_t readPos = 0;
  int32_t size = 0;
  bool wrapped = false;

  Recorder();
  Recorder(const Recorder& o);

  void AddObject(GameObject* object, uint32_t recordFlags);
  void Reset();
  void Record(float gameTime, float deltaTime);
  void RecordNextFrame();
  void RecordAudioClip(const AudioClipPtr& clip, float volume);

  int32_t RecordSize() const;
  int32_t PlaybackSize() const;
  int32_t PlaybackPosition() const { return readPos; }
  void PlaybackNormalize();
  void PlaybackCurrentFrame();
  void PlaybackCurrentAudioFrame();
  // One frame forward; true when already at the last playable frame.
  bool PlaybackNext(bool autoPlayback);
  void PlaybackPrev();
  void PlaybackRewind();
  void PlaybackSeek(int32_t position);
  float PlaybackGameTime() const;
  float PlaybackGameTime(int32_t frame) const;
  // The frame time of the shown frame; true (and 0) at the last playable frame.
  bool PlaybackGetDelayOfFrame(float& nextTime) const;
  void PlaybackStopAllAudioClips();
  void PlaybackMuteAllAudioClips();
  void SaveObjects();
  void RestoreObjects();

  void Start() override;

 private:
  int32_t LastPlayable() const;
  // Every registered object's ancestors, each once, parents first. A frame
  // records their local poses only (a copy, in one block per frame); the
  // world poses are composed down the shared chains when a frame is first
  // played back (figures share their skeletons' bones).
  struct PoseNode {
    Transform* transform = nullptr;
    const Transform* parentTransform = nullptr;
    int parent = -1;
  };
  // Plain data: the ring is allocated untouched, and a slot is read only
  // after it was written.
  using LocalPose = Transform::Local;
  struct Placed {
    glm::vec3 position{0.0f};
    glm::mat3 linear{1.0f};  // rotation and scale down to this node
    glm::quat rotation{1, 0, 0, 0};
  };
  std::vector<PoseNode> poseNodes_;
  std::vector<Placed> placed_;               // world poses while a frame is composed
  std::vector<int> objectNode_;              // per object, its node
  std::vector<RecordObject*> withSprite_;    // the objects that record a sprite's visibility
  std::unique_ptr<LocalPose[]> nodeFrames_;  // size x nodes, frame-major
  std::vector<LocalPose> staging_;           // this frame's poses, before they go to the ring
  std::vector<uint8_t> resolved_;            // per slot: the objects' arrays hold its world poses
  bool poseNodesDirty_ = true;
  std::uint64_t reparentsSeen_ = 0;  // GameObject::reparentCount() when the chains were checked
  void BuildPoseNodes();
  // False when a node's parent changed (a model swap): the chains are built again.
  bool CaptureLocalPoses();
  void Resolve(int slot);

 public:
  // Writes every recorded frame's world poses into the objects' `position` and
  // `rotation` arrays. The playback calls do it for the frames they show; this
  // is for code that reads the arrays itself.
  void ResolveAll();
};
