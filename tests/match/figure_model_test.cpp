// Body models, their kits and the animations' key poses.
#include <gtest/gtest.h>

#include <cmath>

#include "competitions/records/TeamDefinition.h"
#include "match/ChangeCharacterColor.h"
#include "match/FigureClips.h"
#include "match/FigureModel.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/IGameEngineAnimatedCharacter.h"
#include "match/MatchPhysics.h"
#include "match/MatchPitch.h"
#include "match/Stick.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/util/MathUtil.h"
#include "profile/PlayerProfile.h"

namespace {
constexpr int kRagdollBodies = 7;  // trunk, arms, thighs, shins

// Counts the calls made by SwitchToRagdoll, which should come once for each body.
struct Delegate : IGameEngineAnimatedCharacter {
  int told = 0;
  void EnableRagdollForBody(Rigidbody*, GameEngineAnimatedCharacter*) override { ++told; }
};

// Builds a team where just the shirts vary. The first kit's socks have a colour of their own, so a
// mix-up with the pants or the shirt would show.
TeamDefinition Team(glm::vec4 shirt1, glm::vec4 shirt2) {
  TeamDefinition t;
  t.colShirt1 = shirt1;
  t.colPants1 = {0, 0, 0, 1};
  t.colSocks1 = {0.1f, 0.2f, 0.3f, 1};
  t.colShirt2 = shirt2;
  t.colPants2 = {0.5f, 0.5f, 0.5f, 1};
  t.colSocks2 = {0, 0, 0, 1};
  return t;
}
}  // namespace

// A body is in one of two states. Animated, its parts are kinematic with their colliders off, so
// the clips move them; as a ragdoll they are free and collide. The test goes there and back and
// checks both flags and the parts on each side.
TEST(GameEngineAnimatedCharacterTest, SwitchesBetweenAnimationAndRagdoll) {
  Application app;
  auto* c = FigureModel::BuildBodyModel(nullptr, "Model", false, false);
  app.Step();
  EXPECT_TRUE(c->isAnimated);
  EXPECT_FALSE(c->isRagdoll);
  for (Rigidbody* b : c->ragdollBodyParts) {
    EXPECT_TRUE(b->isKinematic());
    EXPECT_FALSE(b->gameObject()->GetComponent<Collider>()->enabled());
  }
  Delegate d;
  // Has to be set before the switch, since the delegate is told during it.
  c->characterDelegate = &d;
  c->SwitchToRagdoll();
  EXPECT_EQ(d.told, kRagdollBodies);
  EXPECT_TRUE(c->isRagdoll);
  EXPECT_FALSE(c->isAnimated);
  for (Rigidbody* b : c->ragdollBodyParts) {
    EXPECT_FALSE(b->isKinematic());
    EXPECT_TRUE(b->gameObject()->GetComponent<Collider>()->enabled());
  }
  // No lawn is built in this test, so the body simply drops and the pelvis must end below its rest
  // height.
  app.StepFrames(10);
  EXPECT_LT(c->bonePelvis->transform().position().y, FigureClips::kPelvisRest.y);  // it falls
  c->SwitchToAnimation();
  for (Rigidbody* b : c->ragdollBodyParts) {
    EXPECT_TRUE(b->isKinematic());
    // The speed of the fall must not be carried over into the animated state.
    EXPECT_EQ(b->velocity(), glm::vec3(0.0f));
  }
  EXPECT_TRUE(c->isAnimated);
}

// A fallen body at rest sleeps (it would otherwise tremble at its joint limits and cost
// the solver every step) and wakes for a push or for something that hits it.
TEST(GameEngineAnimatedCharacterTest, RagdollAtRestSleepsAndWakesWhenHit) {
  Application app;
  MatchPhysics::Apply(app.world());
  // Unlike the test above, this one needs ground, or the body would never come to rest.
  MatchPitch::BuildLawn();
  auto* c = FigureModel::BuildBodyModel(nullptr, "Model", false, false);
  app.Step();
  c->SwitchToRagdoll();
  auto sleeping = [c] {
    int n = 0;
    for (Rigidbody* b : c->ragdollBodyParts) n += b->IsSleeping();
    return n;
  };
  int steps = 0;
  // Stops at the first part that sleeps, or after 600 steps, which are 12 seconds.
  while (sleeping() == 0 && steps < 600) {
    app.Step(0.02f);
    ++steps;
  }
  // All seven must be asleep in the very step where the first one was found sleeping: the body
  // goes to sleep as a whole, not part by part.
  EXPECT_EQ(sleeping(), kRagdollBodies);
  // 25 steps are half a second.
  EXPECT_GT(steps, 25);  // not before it has fallen and lain still a while
  EXPECT_LT(c->bonePelvis->transform().position().y, 0.5f);

  // Pushes one part only. The next step must find all seven awake, because the wake-up passes
  // along the joints.
  c->bodyPelvis->AddForce({0, 0, 10}, ForceMode::Impulse);
  app.Step(0.02f);
  EXPECT_EQ(sleeping(), 0);  // the whole body, joined to the pelvis
  // It has to settle again first, or the ball below would hit a body that is already awake and
  // prove nothing.
  for (int i = 0; i < 600 && sleeping() == 0; ++i) app.Step(0.02f);
  ASSERT_EQ(sleeping(), kRagdollBodies);

  glm::vec3 spine = c->boneMiddleSpine->transform().position();
  GameObject* o = GameObject::Create("Ball");
  // Starts 3 above the spine at 20 downward, 0.4 per step. Its underside has about 2.6 to go, so
  // it arrives after some 7 of the 10 steps allowed below.
  o->transform().setPosition(spine + glm::vec3(0, 3, 0));
  o->AddComponent<SphereCollider>()->setRadius(0.375f);
  o->AddComponent<Rigidbody>()->setVelocity({0, -20, 0});
  for (int i = 0; i < 10 && sleeping() == kRagdollBodies; ++i) app.Step(0.02f);
  EXPECT_LT(sleeping(), kRagdollBodies);

  c->SwitchToAnimation();
  // Switching back from sleep must take the parts out of the simulation too.
  for (Rigidbody* b : c->ragdollBodyParts) EXPECT_FALSE(b->isSimulated());
}

// The copy must be tied to its holder and not to the model it came from: parent, animator, avatar,
// delegate and bodies are checked one by one.
TEST(GameEngineAnimatedCharacterTest, InstantiateCharacterRebindsTheAnimator) {
  Application app;
  auto* model = FigureModel::BuildBodyModel(nullptr, "Model", true, true);
  GameObject* holder = GameObject::Create("Holder");
  GameObject::Create("Marker", holder);  // already a child: the copy goes in front
  auto* anim = holder->AddComponent<Animator>();
  // The controller is on the holder's animator beforehand; the copy brings the avatar, which the
  // animator must take over.
  anim->setController(FigureClips::Controller());
  Delegate d;
  auto* copy = GameEngineAnimatedCharacter::InstantiateCharacter(holder, model, &d, {1, 0, 2},
                                                                 Quat::Euler(0, 90, 0), anim);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, model);
  EXPECT_EQ(copy->gameObject()->parent(), holder);
  EXPECT_EQ(holder->children().front(), copy->gameObject());
  EXPECT_EQ(copy->parentAnimator, anim);
  EXPECT_EQ(copy->characterDelegate, &d);
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->avatar(), copy->avatar);
  // The holder stands at the origin, so the local offset is also the position in the world.
  EXPECT_NEAR(copy->transform().position().z, 2.0f, 1e-5f);
  // A reference still pointing into the model would have another root than the holder.
  EXPECT_EQ(copy->bodyHead->gameObject()->root(), holder);  // its own bodies
  // A goalkeeper's model has five materials, one more than a player's: the gloves.
  EXPECT_EQ(copy->materials.size(), 5u);
}

// Choices 0 and 1 are the team's own two kits. 2 and 3 are made up from the shirt colours, so that
// they differ from what the team already wears. The colours come back in the order pants, shirt,
// socks.
TEST(ChangeCharacterColorTest, KitChoices) {
  const glm::vec4 red(1, 0, 0, 1), white(1, 1, 1, 1), green(0, 0.6f, 0, 1);
  TeamDefinition t = Team(red, white);
  glm::vec4 pants, shirt, socks;
  ASSERT_TRUE(ChangeCharacterColor::KitColors(t, 0, pants, shirt, socks));
  EXPECT_EQ(shirt, red);
  EXPECT_EQ(socks, t.colSocks1);
  ASSERT_TRUE(ChangeCharacterColor::KitColors(t, 1, pants, shirt, socks));
  EXPECT_EQ(shirt, white);
  EXPECT_EQ(pants, t.colPants2);
  ASSERT_TRUE(ChangeCharacterColor::KitColors(t, 2, pants, shirt, socks));
  EXPECT_EQ(shirt, glm::vec4(0, 0, 1, 1));  // a red kit gets the blue alternative
  ASSERT_TRUE(ChangeCharacterColor::KitColors(t, 3, pants, shirt, socks));
  EXPECT_EQ(shirt, glm::vec4(0.3f, 0.3f, 0.3f, 1));  // a white kit gets the dark one
  // With green in both kits, choice 2 is red; blue is kept for a team that is red itself.
  TeamDefinition g = Team(green, green);
  ASSERT_TRUE(ChangeCharacterColor::KitColors(g, 2, pants, shirt, socks));
  EXPECT_EQ(shirt, red);
  // There are four choices, 0 to 3, so 4 is refused by returning false.
  EXPECT_FALSE(ChangeCharacterColor::KitColors(g, 4, pants, shirt, socks));
}

// The shirt goes into slot 1 of a player. On a goalkeeper slot 1 holds the gloves, so shirt, pants
// and socks move up to 2, 3 and 4.
TEST(ChangeCharacterColorTest, SetColorSlotsAndBlack) {
  Application app;
  auto* player = FigureModel::BuildBodyModel(nullptr, "P", false, false);
  auto* goalie = FigureModel::BuildBodyModel(nullptr, "G", true, false);
  const glm::vec4 black(0, 0, 0, 1), blue(0, 0, 1, 1), yellow(1, 1, 0, 1);
  ChangeCharacterColor::SetColor(player, black, blue, black, false);
  EXPECT_EQ(player->materials[1]->color, blue);
  // Pure black is replaced by dark greys, 0.2 here and 0.3 in the next slot, so two black parts
  // can still be told apart.
  EXPECT_EQ(player->materials[2]->color, glm::vec4(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(player->materials[3]->color, glm::vec4(0.3f, 0.3f, 0.3f, 1));
  ChangeCharacterColor::SetColor(goalie, yellow, black, blue, true);
  // A goalkeeper's black shirt becomes 0.3 grey as well.
  EXPECT_EQ(goalie->materials[2]->color, glm::vec4(0.3f, 0.3f, 0.3f, 1));
  EXPECT_EQ(goalie->materials[3]->color, yellow);
  EXPECT_EQ(goalie->materials[4]->color, blue);
  EXPECT_NE(goalie->materials[1]->color, yellow);  // the gloves keep theirs
  // A player model painted as a goalkeeper has only four materials: slot 1.
  ChangeCharacterColor::SetColor(player, yellow, yellow, yellow, true);
  EXPECT_EQ(player->materials[1]->color, yellow);
}

TEST(ChangeCharacterColorTest, StepsWrapAndDragsPick) {
  Application app;
  TeamDefinition t = Team({1, 0, 0, 1}, {1, 1, 1, 1});
  PlayerProfile profile;
  auto* menu = GameObject::Create("Preview")->AddComponent<ChangeCharacterColor>();
  menu->teamDefinition = &t;
  menu->animatedCharacter = FigureModel::BuildBodyModel(nullptr, "P", false, false);
  menu->profile = &profile;
  // The side picks the entry of the profile's teamColors where the choice is kept.
  menu->side = 1;
  int clicks = 0;
  menu->playClick = [&] { ++clicks; };
  menu->PrevColor();
  // One step back from 0 wraps round to 3, and one forward from 3 returns to 0.
  EXPECT_EQ(menu->colorIndex, 3);
  EXPECT_EQ(profile.teamColors[1], 3);
  menu->NextColor();
  EXPECT_EQ(menu->colorIndex, 0);
  // A step repaints the model at once; slot 1 is the shirt.
  EXPECT_EQ(menu->animatedCharacter->materials[1]->color, t.colShirt1);
  menu->OnDragEnd(-10.0f);  // not beyond the threshold
  EXPECT_EQ(menu->colorIndex, 0);
  menu->OnDragEnd(-25.0f);  // to the left: next
  EXPECT_EQ(menu->colorIndex, 1);
  menu->OnDragEnd(40.0f);  // to the right: previous
  EXPECT_EQ(menu->colorIndex, 0);
  // Two steps and two full drags make four clicks. The short drag changes nothing and makes no
  // sound.
  EXPECT_EQ(clicks, 4);
  EXPECT_EQ(menu->pageCount(), 4);
}

// States are looked up by name, and an unknown one gives a negative index, so a renamed or
// forgotten state shows up here with its name.
TEST(FigureClipsTest, EveryStateHasItsClip) {
  auto c = FigureClips::Controller();
  for (const char* s : {"Run", "Walk", "Kick", "Header", "ThrowIn", "Tackle", "Stumble", "Slide",
                        "ChearJump", "StandUpFront", "StandUpBack", "Dancing1", "Dancing2",
                        "Dancing3", "BodyBlockRight", "BodyBlockLeft"})
    EXPECT_GE(c->StateIndex(s), 0) << s;
  for (int i = 0; i < FigureClips::kIdleStates; ++i)
    EXPECT_GE(c->StateIndex("Stand" + std::to_string(i)), 0);
  // Stand and BodyBlock are machines and not single clips.
  EXPECT_TRUE(c->IsMachine("Stand"));
  EXPECT_TRUE(c->IsMachine("BodyBlock"));
  auto throwIn = FigureClips::Clip("ThrowIn");
  // Exactly one release event: with none the ball would never leave the hands by way of the clip.
  ASSERT_EQ(throwIn->events().size(), 1u);
  EXPECT_EQ(throwIn->events()[0].name, FigureClips::kThrowInReleaseEvent);
  EXPECT_TRUE(FigureClips::Clip("Run")->loop());
  EXPECT_FALSE(FigureClips::Clip("Kick")->loop());
  // An unknown clip gives null, so callers have to check.
  EXPECT_EQ(FigureClips::Clip("NoSuchClip"), nullptr);
}

// Plays a state at a chosen moment and reads where the bones are, with wide margins so that a clip
// can be retouched without breaking the test.
TEST(FigureClipsTest, KeyPosesLookLikeTheirNames) {
  Application app;
  GameObject* f = FigureModel::BuildFigure("F");
  auto* stick = f->GetComponent<Stick>();
  // Switched off so that the figure's own update cannot change the state that the test has chosen.
  stick->setEnabled(false);
  app.Step();
  auto* anim = f->GetComponent<Animator>();
  auto* c = stick->animatedCharacter;
  auto y = [](GameObject* o) { return o->transform().position().y; };
  auto pose = [&](const char* state, float t) {
    anim->Play(state, t);
    // Advancing by zero puts the pose on the bones without letting time pass.
    anim->Advance(0.0f);
  };
  pose("Stand0", 0);
  // Measured in the plain stand before other poses are played, as the later checks compare against
  // these two heights.
  const float headRest = y(c->boneHead), pelvisRest = y(c->bonePelvis);
  pose("Stand8", 0.3f);  // ball over the head
  EXPECT_GT(y(c->boneLeftHand), headRest + 0.3f);
  EXPECT_GT(y(c->boneRightHand), headRest + 0.3f);
  pose("Stand9", 0.3f);  // the keeper's crouch
  EXPECT_LT(y(c->bonePelvis), pelvisRest - 0.15f);
  pose("Slide", 0.4f);
  EXPECT_LT(y(c->bonePelvis), 0.5f);
  pose("ChearJump", 0.45f);  // arms up
  EXPECT_GT(y(c->boneLeftHand), headRest);
  pose("Kick", 0.43f);  // the kicking foot swings up in front
  EXPECT_GT(y(c->boneRightFoot), 0.5f);
  EXPECT_GT(c->boneRightFoot->transform().position().z, 0.3f);
  // The stand-ups start from lying as the ragdoll check reads it.
  for (auto [state, back] : {std::pair{"StandUpBack", true}, std::pair{"StandUpFront", false}}) {
    pose(state, 0);
    EXPECT_LT(y(c->boneHead), 0.6f) << state;
    // The pelvis's forward axis tells which way the body lies: up when it is on its back, down
    // when it is on its front. The wrong clip here would flip the body over as it begins to rise.
    glm::vec3 fwd = c->bonePelvis->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_EQ(fwd.y >= 0, back) << state;
  }
}
