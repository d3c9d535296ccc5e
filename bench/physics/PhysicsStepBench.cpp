// One physics world step of a match-sized scene: the turf, two goals, the ball and 22
// kinematic figure bodies that move every step; optionally with the match's ragdolls tumbling.
// Also the animators of 22 figures for one frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "match/FigureModel.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/MatchPhysics.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Builds both goals from static colliders, with the goal lines at x = -45 and 45. Posts 3 high are
// centred at 1.5, so they reach from the ground to the crossbar at 3.
void MakePitch() {
  GameObject::Create("LawnPhysic")->AddComponent<PlaneCollider>();
  for (float side : {-45.0f, 45.0f}) {
    for (float z : {-3.75f, 3.75f}) {
      GameObject* post = GameObject::Create("Pole");
      post->transform().setPosition({side, 1.5f, z});
      post->AddComponent<CylinderCollider>()->setHeight(3.0f);
      post->GetComponent<CylinderCollider>()->setRadius(0.12f);
    }
    GameObject* bar = GameObject::Create("PoleCross");
    bar->transform().setPosition({side, 3.0f, 0});
    auto* c = bar->AddComponent<CylinderCollider>();
    // Lays the cylinder along z; its height of 7.5 then spans the posts at -3.75 and 3.75.
    c->setDirection(2);
    c->setRadius(0.12f);
    c->setHeight(7.5f);
    GameObject* net = GameObject::Create("NetBack");
    // Moves the net away from the pitch on either side, to x = 47.3 or -47.3.
    net->transform().setPosition({side + (side > 0 ? 2.3f : -2.3f), 1.5f, 0});
    net->AddComponent<BoxCollider>()->setSize({0.05f, 3, 7.5f});
  }
}

// The body belongs to its GameObject; the phase shifts the figure's path so that the figures do
// not move in step.
struct Figure {
  Rigidbody* body;
  float phase;
};

std::vector<Figure> MakeFigures() {
  std::vector<Figure> out;
  for (int i = 0; i < 22; ++i) {
    GameObject* o = GameObject::Create("Stick" + std::to_string(i));
    // Spreads the figures over x from -40 to 44, with z cycling through -16, -8, 0, 8 and 16. The
    // height 1.1 is half the capsule's 2.2, so it just touches the ground.
    o->transform().setPosition({-40.0f + 4.0f * i, 1.1f, (i % 5) * 8.0f - 16.0f});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(2.2f);
    auto* rb = o->AddComponent<Rigidbody>();
    // Kinematic bodies are not pushed by forces or contacts; StepScene moves them through their
    // transforms.
    rb->setIsKinematic(true);
    out.push_back({rb, 0.3f * i});
  }
  return out;
}

// A figure's body model built as the match builds it, fallen into its ragdoll.
GameObject* MakeRagdoll(glm::vec3 at) {
  GameObject* root = GameObject::Create("Ragdoll");
  root->transform().setPosition(at);
  // Built inactive so that Awake runs once every part exists, as in the match.
  root->SetActive(false);
  GameEngineAnimatedCharacter* body = FigureModel::BuildBodyModel(root, "Player", false, false);
  root->SetActive(true);
  // Needs the active model: the switch comes after Awake has run on the finished parts.
  body->SwitchToRagdoll();
  // The worst case: tumbling all the time.
  for (Rigidbody* b : body->ragdollBodyParts) b->setCanSleep(false);
  return root;
}

// The shared body of both step benchmarks. It builds a new scene, then moves the figures and steps
// the world in the timed loop, so the cost of moving them counts too.
void StepScene(benchmark::State& state, int ragdolls) {
  Application app;
  PhysicsWorld& world = PhysicsWorld::Of(app.world());
  MatchPhysics::Apply(app.world());
  MakePitch();
  std::vector<Figure> figures = MakeFigures();
  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->transform().setPosition({0, 0.375f, 0});
  ballObject->AddComponent<SphereCollider>()->setRadius(0.375f);
  auto* ball = ballObject->AddComponent<Rigidbody>();
  // At 30 units a second the ball covers 0.6 in one step of 0.02, many times the 0.05 thickness of
  // the net, and could pass through it between two discrete checks.
  ball->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  // A ball at rest would otherwise fall asleep between kicks and make those steps cheaper.
  ball->setCanSleep(false);
  std::vector<GameObject*> dolls;
  for (int i = 0; i < ragdolls; ++i) dolls.push_back(MakeRagdoll({-10.0f + 10.0f * i, 0, 5}));
  int step = 0;
  for (auto _ : state) {
    float t = 0.02f * step;
    // Each step moves a figure by 0.1 in a slowly turning direction, which is 5 units a second.
    // The direction turns by 0.02 radians a step, so the path is a circle of radius 5 that closes
    // after about 314 steps.
    for (Figure& f : figures) {
      glm::vec3 p = f.body->transform().position();
      p.x += 0.1f * std::sin(t + f.phase);
      p.z += 0.1f * std::cos(t + f.phase);
      f.body->transform().setPosition(p);
    }
    // Every 100 steps, or 2 simulated seconds, the ball is kicked up again in a new direction.
    // Step 0 counts as well and gives a velocity of (0, 15, 10).
    if (step % 100 == 0) {
      ball->setVelocity({std::sin(0.1f * step) * 30.0f, 15.0f, std::cos(0.1f * step) * 10.0f});
      for (GameObject* d : dolls)
        d->transform().setPosition(d->transform().position() + glm::vec3(0, 1.5f, 0));
    }
    // The world is stepped directly and not through app.Step, so nothing else of a frame is
    // measured. The step length must match the 0.02 used for t above.
    world.Step(0.02f);
    ++step;
  }
  state.counters["objects"] = static_cast<double>(world.objectCount());
}

// The 23 bodies are the 22 figures and the ball.
void BM_PhysicsStep23Bodies(benchmark::State& state) {
  StepScene(state, 0);
}
void BM_PhysicsStep23BodiesThreeRagdolls(benchmark::State& state) {
  StepScene(state, 3);
}
BENCHMARK(BM_PhysicsStep23Bodies);
BENCHMARK(BM_PhysicsStep23BodiesThreeRagdolls);

// 22 figures' animators for one frame: 15 bones each, a looping run with a cross-fade now and then.
void BM_Animators22Figures(benchmark::State& state) {
  Application app;
  static const char* bones[] = {"Hips",     "Spine",        "Chest",       "Neck",
                                "Head",     "LeftArm",      "LeftForeArm", "LeftHand",
                                "RightArm", "RightForeArm", "RightHand",   "LeftUpLeg",
                                "LeftLeg",  "RightUpLeg",   "RightLeg"};
  // One controller is shared by all 22 animators.
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddTrigger("Run");
  ctl->AddTrigger("Stand");
  for (const char* name : {"Stand", "Run"}) {
    // Five keys per bone, 0.2 s apart, fill the 0.8 s clip and turn the bone from 0 to 40 degrees;
    // with 15 bones that is 75 keys in each clip.
    auto clip = std::make_shared<AnimationClip>(name, 0.8f, true);
    for (const char* b : bones)
      for (int k = 0; k <= 4; ++k) clip->AddRotationKey(b, 0.2f * k, glm::vec3(10.0f * k, 0, 0));
    ctl->AddState(name, clip);
  }
  // A fade of 0.15 s lasts 9 frames at 60 a second.
  ctl->AddAnyStateTransition("Run", 0.15f).OnTrigger("Run");
  ctl->AddAnyStateTransition("Stand", 0.15f).OnTrigger("Stand");
  std::vector<Animator*> animators;
  for (int i = 0; i < 22; ++i) {
    GameObject* fig = GameObject::Create("Figure");
    GameObject* parent = fig;
    // Each bone becomes the child of the one before, so the figure is a single chain 15 deep, from
    // Hips down to RightLeg.
    for (const char* b : bones) parent = GameObject::Create(b, parent == fig ? fig : parent);
    auto* a = fig->AddComponent<Animator>();
    a->setController(ctl);
    animators.push_back(a);
  }
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
      // Adding the index staggers the triggers: figure 0 is due on frames 0 and 90, figure 1 on
      // frame 89. With 22 figures and a period of 90, no two are triggered in the same frame.
      if ((frame + static_cast<int>(i)) % 90 == 0)
        animators[i]->SetTrigger(frame % 180 ? "Run" : "Stand");
      animators[i]->Advance(1.0f / 60.0f);
    }
    ++frame;
  }
}
BENCHMARK(BM_Animators22Figures);

}  // namespace

BENCHMARK_MAIN();
