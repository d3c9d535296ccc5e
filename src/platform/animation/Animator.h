#pragma once
// Plays an AnimatorController on a Skeleton (its avatar): one layer, states with clips,
// transitions with short cross-fades, parameters, events and state behaviours.
// The state a transition goes to is current from the transition's start (its name,
// IsInState and normalizedTime answer for it); the old pose fades out over the cross-fade.
// Events reach the components of this object as OnMessage(name), and onEvent if set.
// Bones no clip of the controller animates are left alone; a state's clip that lacks a
// track for an animated bone shows that bone's bind pose. Disabled, it leaves the bones
// alone (ragdolls), and carries on from where it stopped when enabled again.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

class Skeleton;

class Animator : public Component {
 public:
  // Each frame, each physics step, or each frame in real time (menus that
  // must animate while the game is paused).
  enum class UpdateMode { Normal, Fixed, UnscaledTime };

  Animator() = default;
  Animator(const Animator& other);
  ~Animator() override;

  void setController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }
  // The skeleton driven; when none is set, the first Skeleton on this object or below.
  Skeleton* avatar() const { return avatar_; }
  void setAvatar(Skeleton* skeleton);
  // Finds the bones again (after a model swap) and restarts in the default state;
  // parameters keep their values.
  void Rebind();

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Goes to a state (or enters a sub-machine) at once, from normalizedTime.
  void Play(std::string_view stateOrMachine, float normalizedTime = 0.0f);
  // The same with a cross-fade of `seconds`.
  void CrossFade(std::string_view stateOrMachine, float seconds, float normalizedTime = 0.0f);

  const std::string& GetCurrentStateName() const;
  const std::string& GetCurrentMachineName() const;
  // True when the current state, or the sub-machine it is in, has that name.
  bool IsInState(std::string_view name) const;
  // Time in the current state over its clip's length: 1 at the end of one pass, 2.5 in
  // the middle of a loop's third pass.
  float normalizedTime() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition() const { return fadeDuration_ > 0.0f && fadeTime_ < fadeDuration_; }

  // Value of an animated float property (a float track of the clips), or fallback.
  float GetAnimatedFloat(std::string_view property, float fallback = 0.0f) const;
  // Called with the property's value each time the animator samples it.
  void BindFloat(std::string property, std::function<void(float)> setter);

  // Behaviours of this animator for a state or sub-machine (besides the controller's).
  void AddBehaviour(std::string stateOrMachine, std::unique_ptr<StateMachineBehaviour> behaviour);
  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.behaviour.get())) return t;
    return nullptr;
  }

  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  // Seconds of cross-fade that Play uses (0: a cut).
  float playCrossFade = 0.0f;
  std::function<void(std::string_view)> onEvent;
  bool sendEventMessages = true;

  // Advances states, transitions, events and the pose by dt seconds (Update calls it).
  void Advance(float dt);
  // Puts the current pose on the bones now, without advancing anything: for
  // bones something else moved (a ragdoll) when the animator takes over again.
  void ApplyPose();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Animator>(*this); }

 private:
  struct Slot {
    Transform* bone = nullptr;
    glm::vec3 bindPos{0.0f};
    glm::quat bindRot{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct BoundBehaviour {
    std::string target;
    std::unique_ptr<StateMachineBehaviour> behaviour;
    bool fromController = false;
  };
  struct Request {
    std::string target;
    float duration;
    float normalizedTime;
  };

  int ParamIndex(std::string_view name) const;
  void SyncParams();                      // one value per parameter the controller has now
  float Param(int index) const;           // the value, or the default of one added since
  void SetParam(int index, float value);  // counts changes
  void EnterTarget(const std::string& target, float duration, float normalizedTime);
  // `range`: the transition's conditions in the controller's lookup.
  bool ConditionsHold(std::pair<int, int> range) const;
  void ConsumeTriggers(std::pair<int, int> range);
  int FindTransition() const;  // index into the controller's transitions, or -1
  void FireEvents(double toNorm);
  void SampleAndApply();
  void Restart();
  void BindBones();
  float StateLength(int state) const;
  void CallStateHooks(int state, int which);  // 0 enter, 1 update, 2 exit
  void CallMachineHooks(const std::string& machine, bool enter);
  void RunPending();
  std::string DebugName() const;

  AnimatorControllerPtr controller_;
  Skeleton* avatar_ = nullptr;
  bool bound_ = false;
  std::vector<float> params_;  // by controller parameter index
  unsigned paramsRevision_ = 0;
  // Where FindTransition last found nothing (state, parameters, controller tables).
  mutable int checkedState_ = -1;
  mutable unsigned checkedRevision_ = 0;
  mutable unsigned checkedLookup_ = 0;
  std::vector<BoundBehaviour> behaviours_;
  std::vector<Slot> slots_;
  std::vector<std::string> floatNames_;
  std::vector<float> floatValues_;
  std::map<std::string, std::vector<std::function<void(float)>>, std::less<>> floatSetters_;
  // Per state: for each slot the clip's bone track (-1 none); for each float the track.
  std::vector<std::vector<int>> stateBoneTracks_;
  std::vector<std::vector<int>> stateFloatTracks_;
  std::vector<glm::vec3> pos_, fromPos_;
  std::vector<glm::quat> rot_, fromRot_;
  // The slots' bind poses side by side: each sample starts from a copy of them.
  std::vector<glm::vec3> bindPos_;
  std::vector<glm::quat> bindRot_;
  std::vector<float> fromFloats_;
  int current_ = -1;
  double stateTime_ = 0.0;    // seconds in the current state (scaled by its speed)
  double eventCursor_ = 0.0;  // normalised time up to which events have fired
  float fadeTime_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool havePose_ = false;
  int busy_ = 0;  // inside hooks: state changes wait
  std::vector<Request> pending_;
  unsigned serial_ = 0;  // counts state changes
};
