#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/scene/GameObject.h"

namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>(name, length, loop);
  c->AddRotationKey("Hips", 0.0f, glm::vec3(0, 0, 0));
  c->AddRotationKey("Hips", length, glm::vec3(0, 90, 0));
  return c;
}

TEST(Animator, TriggerStartsTransition) {
  Application app;
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddTrigger("Kick");
  ctl->AddState("Stand", Clip("Stand", 1.0f, true));
  ctl->AddState("Kick", Clip("Kick", 0.5f, false));
  ctl->AddAnyStateTransition("Kick").OnTrigger("Kick");
  ctl->AddTransition("Kick", "Stand").AtExitTime(1.0f);
  GameObject* fig = GameObject::Create("Figure");
  GameObject::Create("Hips", fig);
  auto* a = fig->AddComponent<Animator>();
  a->setController(ctl);
  EXPECT_EQ(a->GetCurrentStateName(), "Stand");
  a->SetTrigger("Kick");
  app.Step();
  EXPECT_EQ(a->GetCurrentStateName(), "Kick");
  EXPECT_FALSE(a->GetTrigger("Kick"));
  app.StepFrames(40);
  EXPECT_EQ(a->GetCurrentStateName(), "Stand");
}

}  // namespace
