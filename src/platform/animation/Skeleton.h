#pragma once
// The bones of a body model: named scene objects below the Skeleton's object, with their
// rest (bind) pose. A renderer skins with ComputeSkinMatrices; ragdoll bodies sit on the
// same bone objects. Copies made by Instantiate find their bones again by path.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

class Skeleton : public CloneableComponent<Skeleton> {
 public:
  Skeleton() = default;
  Skeleton(const Skeleton& other);

  // Every descendant of this object becomes a bone (depth first); their present local
  // poses become the bind pose.
  void Bind();
  // Only the named descendants; false (and a log line) when one is missing.
  bool Bind(const std::vector<std::string>& boneNames);
  bool bound() const { return !names_.empty(); }

  int boneCount() const { return static_cast<int>(names_.size()); }
  int BoneIndex(std::string_view name) const;  // -1 when there is none
  const std::string& boneName(int i) const { return names_[i]; }
  Transform* bone(int i) const;
  Transform* FindBone(std::string_view name) const;
  int parentIndex(int i) const { return parents_[i]; }  // -1 for a bone whose parent is no bone

  const glm::vec3& bindPosition(int i) const { return bindPos_[i]; }
  const glm::quat& bindRotation(int i) const { return bindRot_[i]; }
  // Inverse of the bone's bind matrix in the Skeleton object's space.
  const glm::mat4& inverseBindMatrix(int i) const { return inverseBind_[i]; }
  // Per bone: present bone matrix (Skeleton object's space) times the inverse bind matrix.
  void ComputeSkinMatrices(std::vector<glm::mat4>& out) const;
  void RestoreBindPose();

  void Awake() override;

 private:
  void Resolve() const;
  std::vector<std::string> names_;
  std::vector<std::string> paths_;  // from this object, "Hips/Spine"
  std::vector<int> parents_;
  std::vector<glm::vec3> bindPos_;
  std::vector<glm::quat> bindRot_;
  std::vector<glm::mat4> inverseBind_;
  mutable std::vector<Transform*> bones_;
  mutable bool resolved_ = false;
};
