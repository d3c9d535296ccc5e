#pragma once
// The four replay cameras: "Follow" is the match camera itself (its recorded
// pose is replayed), "GoalLeft" and "GoalRight" stand behind the goals and
// "Top" looks down on the play; the three turn with the ball of the shown
// frame and zoom so that the ball and the players near it fill the picture.
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

class Camera;
class GameObject;

class ReplayCameras {
 public:
  static constexpr std::array<const char*, 4> kNames = {"Follow", "GoalLeft", "GoalRight", "Top"};

  // Makes the three own cameras (switched off) beside the match camera.
  void Create(Camera* follow);
  Camera* Find(std::string_view name) const;
  // Only the named camera draws; an unknown name changes nothing (false).
  bool Select(std::string_view name);
  const std::string& selected() const { return selected_; }
  // Points the own cameras at the ball.
  void Aim(const glm::vec3& ball);
  // Where a camera stands and how wide it sees for a ball at `ball`.
  struct Placement {
    glm::vec3 position;
    glm::vec3 target;
    float fieldOfView;
  };
  static Placement Place(std::string_view name, const glm::vec3& ball);

  Camera* cameraFollow = nullptr;
  Camera* cameraGoalLeft = nullptr;
  Camera* cameraGoalRight = nullptr;
  Camera* cameraTop = nullptr;

 private:
  std::string selected_ = "Follow";
};
