/*
 * Builds a small model by hand and checks how a Skeleton binds the objects below its own, turns
 * their current pose into skin matrices, and behaves when it is rebound or instantiated. The
 * Application comes first in each test and the Skeleton is added after the hierarchy is complete,
 * because AddComponent already leaves it bound to what it finds. Bones are addressed by index, and
 * -1 stands for no bone or no bound parent.
 */
#include <gtest/gtest.h>

#include "platform/animation/Skeleton.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/util/MathUtil.h"

namespace {

// Model root, then Hips at 1, Spine 0.5 above it, Head 0.5 above that, and LeftUpLeg.
GameObject* MakeModel() {
  // The model stands at x = 10 so that world space and model space differ: the skin matrix checks
  // use points without the 10, the world position check at the end has it.
  GameObject* model = GameObject::Create("Model");
  model->transform().setPosition({10, 0, 0});
  GameObject* hips = GameObject::Create("Hips", model);
  hips->transform().setLocalPosition({0, 1, 0});
  GameObject* spine = GameObject::Create("Spine", hips);
  spine->transform().setLocalPosition({0, 0.5f, 0});
  GameObject::Create("Head", spine)->transform().setLocalPosition({0, 0.5f, 0});
  GameObject::Create("LeftUpLeg", hips)->transform().setLocalPosition({-0.2f, 0, 0});
  return model;
}

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
  return glm::vec3(m * glm::vec4(p, 1.0f));
}

TEST(Skeleton, BindsDescendantsWithTheirParents) {
  Application app;
  auto* sk = MakeModel()->AddComponent<Skeleton>();
  ASSERT_EQ(sk->boneCount(), 4);
  EXPECT_EQ(sk->boneName(0), "Hips");
  // The parent of Hips is the model itself, which carries the Skeleton and is no bone.
  EXPECT_EQ(sk->parentIndex(0), -1);
  EXPECT_EQ(sk->parentIndex(sk->BoneIndex("Head")), sk->BoneIndex("Spine"));
  EXPECT_EQ(sk->parentIndex(sk->BoneIndex("LeftUpLeg")), 0);
  EXPECT_EQ(sk->BoneIndex("Tail"), -1);
  EXPECT_EQ(sk->FindBone("Tail"), nullptr);
  EXPECT_EQ(sk->bindPosition(sk->BoneIndex("Spine")), glm::vec3(0, 0.5f, 0));
}

TEST(Skeleton, SkinMatricesMoveBindSpacePointsWithTheBones) {
  Application app;
  auto* sk = MakeModel()->AddComponent<Skeleton>();
  std::vector<glm::mat4> skin;
  // In the unchanged bind pose the matrices must be the identity, or an unposed mesh would be
  // distorted.
  sk->ComputeSkinMatrices(skin);
  for (const glm::mat4& m : skin)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
  // Bend the spine forward by 90 degrees: a vertex at the head (model space 0, 2, 0)
  // ends up in front of the spine's joint.
  sk->FindBone("Spine")->setLocalRotation(Quat::Euler(90, 0, 0));
  sk->ComputeSkinMatrices(skin);
  // The spine's joint is at y = 1 + 0.5 = 1.5 and the point 0.5 above it. A quarter turn about x
  // lays that 0.5 along z, so y drops to 1.5; abs() leaves the direction open.
  glm::vec3 head = Apply(skin[sk->BoneIndex("Head")], {0, 2, 0});
  EXPECT_NEAR(head.y, 1.5f, 1e-4f);
  EXPECT_NEAR(std::abs(head.z), 0.5f, 1e-4f);
  // The legs did not move.
  EXPECT_NEAR(glm::distance(Apply(skin[sk->BoneIndex("LeftUpLeg")], {-0.2f, 0.5f, 0}),
                            glm::vec3(-0.2f, 0.5f, 0)),
              0.0f, 1e-5f);
  sk->RestoreBindPose();
  EXPECT_NEAR(glm::distance(sk->FindBone("Head")->position(), glm::vec3(10, 2, 0)), 0.0f, 1e-5f);
}

TEST(Skeleton, NamedBonesMustExist) {
  Application app;
  GameObject* model = MakeModel();
  auto* sk = model->AddComponent<Skeleton>();
  LogCapture cap;
  EXPECT_FALSE(sk->Bind({"Hips", "Tail"}));
  EXPECT_TRUE(cap.Contains("Skeleton: no bone named Tail below Model"));
  EXPECT_EQ(sk->boneCount(), 4);  // the old binding stays
  // Indices follow the order of the names given, so Head is now bone 0. Its direct parent Spine is
  // not bound, and Hips further up does not take its place.
  EXPECT_TRUE(sk->Bind({"Head", "Hips"}));
  EXPECT_EQ(sk->boneCount(), 2);
  EXPECT_EQ(sk->parentIndex(0), -1);  // Spine is no bone now
}

TEST(Skeleton, CopiesFindTheirOwnBones) {
  Application app;
  GameObject* model = MakeModel();
  model->AddComponent<Skeleton>();
  GameObject* copy = GameObject::Instantiate(model);
  auto* sk = copy->GetComponent<Skeleton>();
  ASSERT_NE(sk, nullptr);
  ASSERT_EQ(sk->boneCount(), 4);
  // The name alone would match in both models, so the root tells whether the bone belongs to the
  // copy.
  EXPECT_EQ(sk->FindBone("Head")->gameObject()->root(), copy);
}

}  // namespace
