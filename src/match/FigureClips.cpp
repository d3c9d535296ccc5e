/*
 * Builds the figures' animation clips from hand-set key poses and wires them into one shared state
 * machine. Functions such as Kick or Idle return timed poses, Make turns them into bone tracks,
 * and Makers ties each clip name to the call that builds it. Clip builds on first request and
 * caches, and Controller fetches its clips through it. A clip's length is given in Makers and
 * again in its last key time, so both must change together.
 */
#include "match/FigureClips.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "match/IdleStateMachineBehaviour.h"

// Sign conventions of the rest skeleton (facing +z, left side at -x):
//   hips x < 0 swings the leg forward, knee x > 0 bends it;
//   arm x < 0 lifts the arm forward (-180 straight up), left arm z < 0 and
//   right arm z > 0 lift it sideways; elbow x < 0 bends the forearm;
//   spine and head x > 0 lean forward; pelvis x = 90 lies face down.
namespace FigureClips {
namespace {

// A pose of the whole figure: bone rotations as Euler angles in degrees, and the pelvis position.
// Bones left out of the map count as unrotated.
struct Pose {
  std::map<std::string, glm::vec3> rot;
  glm::vec3 pelvis = kPelvisRest;
  // Replaces the bone's whole rotation, including what Base set: R("LeftElbow", 0) straightens the
  // arm, and R("LeftArm", 30) also drops the -8 about z.
  Pose& R(const std::string& bone, float x, float y = 0.0f, float z = 0.0f) {
    rot[bone] = {x, y, z};
    return *this;
  }
  // Offsets count from the rest position, not from the last call, so a second P replaces the
  // first.
  Pose& P(float dx, float dy, float dz = 0.0f) {
    pelvis = kPelvisRest + glm::vec3(dx, dy, dz);
    return *this;
  }
};

// Make writes rotation tracks for these names only; a pose that turns a bone not listed here has
// no effect.
const char* kBones[] = {"Pelvis",   "MiddleSpine", "Head",       "LeftArm",   "LeftElbow",
                        "LeftHand", "RightArm",    "RightElbow", "RightHand", "LeftHips",
                        "LeftKnee", "LeftFoot",    "RightHips",  "RightKnee", "RightFoot"};

// Arms hang slightly away from the body at rest.
Pose Base() {
  Pose p;
  p.R("LeftArm", 0, 0, -8).R("RightArm", 0, 0, 8).R("LeftElbow", -10).R("RightElbow", -10);
  return p;
}

// Swaps the side in the name: "LeftKnee" becomes "RightKnee", and "Head" stays.
std::string Mirrored(const std::string& bone) {
  if (bone.starts_with("Left")) return "Right" + bone.substr(4);
  if (bone.starts_with("Right")) return "Left" + bone.substr(5);
  return bone;
}

// Reflects the pose across the body's middle plane. Bending about x looks the same from both
// sides, while turns about y and z change sign: RightArm (20, 0, 30) becomes LeftArm (20, 0, -30).
Pose Mirror(const Pose& in) {
  Pose out;
  for (const auto& [bone, e] : in.rot) out.rot[Mirrored(bone)] = {e.x, -e.y, -e.z};
  out.pelvis = {-in.pelvis.x, in.pelvis.y, in.pelvis.z};
  return out;
}

// A pose and its time in seconds from the start of the clip.
struct Key {
  float t;
  Pose pose;
};

// Keys are written in the order given, so they should run in rising time from 0 to length. A
// looping clip also needs equal first and last poses, or it jumps at the seam.
std::shared_ptr<AnimationClip> Make(const std::string& name, float length, bool loop,
                                    const std::vector<Key>& keys) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  auto at = [](const Key& k, const char* bone) {
    auto it = k.pose.rot.find(bone);
    return it != k.pose.rot.end() ? it->second : glm::vec3(0.0f);
  };
  for (const char* bone : kBones) {
    // A bone at rest all through needs no track: the animator shows its rest pose.
    bool moves = false;
    for (const Key& k : keys) moves = moves || at(k, bone) != glm::vec3(0.0f);
    if (!moves) continue;
    // Once a bone moves in one key it is written in all of them, zeros included, so that it
    // returns to rest at the right time.
    for (const Key& k : keys) clip->AddRotationKey(bone, k.t, at(k, bone));
  }
  // The pelvis position is written even when it does not move.
  for (const Key& k : keys) clip->AddPositionKey("Pelvis", k.t, k.pose.pelvis);
  return clip;
}

// Times stay the same and only the poses are reflected, so both sides of a move have equal timing.
std::vector<Key> MirrorKeys(const std::vector<Key>& keys) {
  std::vector<Key> out;
  for (const Key& k : keys) out.push_back({k.t, Mirror(k.pose)});
  return out;
}

// A run or walk cycle: legs and arms swing opposite, the body bobs twice per cycle.
std::vector<Key> Cycle(float length, float legSwing, float kneeBend, float armSwing, float elbow,
                       float lean, float bob) {
  // Gives a pose with the legs apart. For the run, s = 1 puts the left hip at -45 (forward) with
  // its knee at 28.5 and the right hip at 45 (back) with its knee at 95. The arms take the
  // opposite signs, and phase 0 sets the body low.
  auto at = [&](float phase, bool mirrored) {
    float s = mirrored ? -1.0f : 1.0f;
    Pose p = Base();
    p.R("MiddleSpine", lean);
    p.R("LeftHips", -legSwing * s).R("RightHips", legSwing * s);
    p.R("LeftKnee", s > 0 ? kneeBend * 0.3f : kneeBend)
        .R("RightKnee", s > 0 ? kneeBend : kneeBend * 0.3f);
    p.R("LeftArm", armSwing * s, 0, -10).R("RightArm", -armSwing * s, 0, 10);
    p.R("LeftElbow", elbow).R("RightElbow", elbow);
    p.P(0, phase == 0.0f ? -bob : bob);
    return p;
  };
  // Halfway between two strides both hips are at 0, with one knee fully bent and the other leg
  // nearly straight. A non-zero phase raises the body here, which gives the bob.
  Pose passLeft = at(1.0f, false);
  passLeft.R("LeftHips", 0).R("RightHips", 0).R("LeftKnee", kneeBend).R("RightKnee", 5);
  Pose passRight = Mirror(passLeft);
  // The first pose is repeated at the end, so the loop closes without a jump. For the run the keys
  // fall at 0, 0.15, 0.3, 0.45 and 0.6 s.
  return {{0.0f, at(0.0f, false)},
          {length * 0.25f, passLeft},
          {length * 0.5f, at(0.0f, true)},
          {length * 0.75f, passRight},
          {length, at(0.0f, false)}};
}

// Sways between two poses over two seconds. The variant number is also the number in the clip's
// name and the parameter value that selects it in Controller. Where a case sets both poses alike,
// only the small spine movement set first remains.
std::vector<Key> Idle(int variant) {
  Pose a = Base(), b = Base();
  a.R("MiddleSpine", 1);
  b.R("MiddleSpine", -1).P(0, -0.01f);
  switch (variant) {
    case 1:  // hands on the hips
      for (Pose* p : {&a, &b})
        p->R("LeftArm", 0, 0, -35)
            .R("RightArm", 0, 0, 35)
            .R("LeftElbow", -100, 0, 0)
            .R("RightElbow", -100);
      break;
    case 2:  // looks around
      a.R("Head", 0, 40);
      b.R("Head", 0, -40);
      break;
    case 3:  // shifts the weight from leg to leg
      a.P(0.05f, 0).R("LeftKnee", 12).R("LeftHips", -6);
      b.P(-0.05f, 0).R("RightKnee", 12).R("RightHips", -6);
      break;
    case 4:  // stretches the arms
      a.R("LeftArm", 0, 0, -90).R("RightArm", 0, 0, 90);
      b.R("LeftArm", -170).R("RightArm", -170);
      break;
    case 5:  // bounces on the toes
      a.P(0, 0.06f).R("LeftFoot", 15).R("RightFoot", 15);
      b.P(0, -0.03f).R("LeftKnee", 10).R("RightKnee", 10);
      break;
    case 6:  // arms folded: forearms level across the chest
      for (Pose* p : {&a, &b})
        p->R("LeftArm", -10, 55, -5)
            .R("RightArm", -10, -55, 5)
            .R("LeftElbow", -95)
            .R("RightElbow", -95);
      break;
    case 7:  // scratches the head
      a.R("RightArm", -150, 0, 30).R("RightElbow", -120).R("Head", 10);
      b.R("RightArm", -140, 0, 30).R("RightElbow", -130).R("Head", 5);
      break;
    case 8:  // holds the ball over the head, hands apart
      for (Pose* p : {&a, &b})
        p->R("LeftArm", -168, 0, 12)
            .R("RightArm", -168, 0, -12)
            .R("LeftElbow", -18)
            .R("RightElbow", -18);
      break;
    case 9:  // goalkeeper's ready stance: crouched, arms open
      // This replaces the spine angles that made the breathing, so the only movement left is the
      // 0.02 change in pelvis height set below.
      for (Pose* p : {&a, &b})
        p->R("MiddleSpine", 25)
            .R("Head", -20)
            .R("LeftHips", -35, 0, -10)
            .R("RightHips", -35, 0, 10)
            .R("LeftKnee", 60)
            .R("RightKnee", 60)
            .R("LeftFoot", -20)
            .R("RightFoot", -20)
            .R("LeftArm", -40, 0, -45)
            .R("RightArm", -40, 0, 45)
            .R("LeftElbow", -30)
            .R("RightElbow", -30);
      a.P(0, -0.2f);
      b.P(0, -0.22f);
      break;
    default:  // breathing
      break;
  }
  // Starts and ends with the same pose, as a loop needs.
  return {{0.0f, a}, {1.0f, b}, {2.0f, a}};
}

// A kick with the right foot. The hip swings from 45 behind to 70 in front between 0.15 and 0.3 s
// while the knee opens from 90 to 5, which gives the leg its whip. The left arm swings against it
// for balance.
std::vector<Key> Kick() {
  Pose wind = Base(), strike = Base(), follow = Base(), end = Base();
  wind.R("RightHips", 45)
      .R("RightKnee", 90)
      .R("MiddleSpine", -5)
      .R("LeftArm", -40, 0, -40)
      .R("RightArm", 20, 0, 30);
  strike.R("RightHips", -70)
      .R("RightKnee", 5)
      .R("MiddleSpine", -10)
      .R("LeftArm", 10, 0, -50)
      .R("RightArm", -30, 0, 40);
  follow.R("RightHips", -95).R("RightKnee", 10).R("MiddleSpine", -15).R("LeftArm", 20, 0, -40);
  return {{0.0f, Base()}, {0.15f, wind}, {0.3f, strike}, {0.45f, follow}, {0.7f, end}};
}

// The spine goes from 25 back to 20 forward between 0.3 and 0.45 s, and that is the nod at the
// ball. The clip itself lifts the pelvis by only 0.15.
std::vector<Key> Header() {
  Pose crouch = Base(), stretch = Base(), nod = Base(), land = Base();
  crouch.R("LeftKnee", 70)
      .R("RightKnee", 70)
      .R("LeftHips", -40)
      .R("RightHips", -40)
      .R("MiddleSpine", 20)
      .P(0, -0.25f);
  stretch.R("MiddleSpine", -25)
      .R("Head", -25)
      .R("LeftFoot", 40)
      .R("RightFoot", 40)
      .R("LeftArm", -60, 0, -60)
      .R("RightArm", -60, 0, 60)
      .P(0, 0.15f);
  nod.R("MiddleSpine", 20)
      .R("Head", 30)
      .R("LeftFoot", 30)
      .R("RightFoot", 30)
      .R("LeftArm", 20, 0, -40)
      .R("RightArm", 20, 0, 40)
      .P(0, 0.15f);
  land.R("LeftKnee", 40).R("RightKnee", 40).R("LeftHips", -20).R("RightHips", -20).P(0, -0.12f);
  return {{0.0f, Base()}, {0.1f, crouch}, {0.3f, stretch},
          {0.45f, nod},   {0.65f, land},  {0.8f, Base()}};
}

// The clip opens with the arms already raised instead of in the base pose. The elbows fold back to
// -110 and then snap nearly straight by 0.75 s.
std::vector<Key> ThrowIn() {
  Pose hold = Base(), back = Base(), release = Base(), after = Base();
  hold.R("LeftArm", -165, 0, 10)
      .R("RightArm", -165, 0, -10)
      .R("LeftElbow", -50)
      .R("RightElbow", -50);
  // Starting from a copy keeps the arms overhead; from the base pose they would drop to the sides
  // during the backswing.
  back = hold;
  back.R("LeftElbow", -110)
      .R("RightElbow", -110)
      .R("MiddleSpine", -25)
      .R("Head", -10)
      .R("LeftKnee", 15)
      .R("RightKnee", 15);
  release.R("LeftArm", -100)
      .R("RightArm", -100)
      .R("LeftElbow", -5)
      .R("RightElbow", -5)
      .R("MiddleSpine", 20);
  after.R("LeftArm", -50).R("RightArm", -50).R("MiddleSpine", 10);
  // The release key at 0.75 s and the event that Makers adds to this clip share one time. Move
  // them together.
  return {{0.0f, hold}, {0.5f, back}, {0.75f, release}, {0.95f, after}, {1.3f, Base()}};
}

// The figure pitches forward to 85 degrees, almost flat on its face, with the pelvis 0.85 lower
// and 0.4 ahead, then rises over one knee.
std::vector<Key> Tackle() {
  Pose dive = Base(), ground = Base(), kneel = Base();
  dive.R("Pelvis", 50)
      .R("LeftArm", -150, 0, -20)
      .R("RightArm", -150, 0, 20)
      .R("LeftHips", 20)
      .R("RightHips", 30)
      .P(0, -0.3f);
  ground.R("Pelvis", 85)
      .R("LeftArm", -160, 0, -30)
      .R("RightArm", -160, 0, 30)
      .R("Head", -40)
      .P(0, -0.85f, 0.4f);
  kneel.R("MiddleSpine", 20)
      .R("LeftHips", -90)
      .R("LeftKnee", 90)
      .R("RightHips", 10)
      .R("RightKnee", 120)
      .R("RightFoot", 30)
      .P(0, -0.55f);
  // Using the same pose at 0.55 and 0.9 s holds the figure on the ground for 0.35 s.
  return {{0.0f, Base()}, {0.25f, dive}, {0.55f, ground},
          {0.9f, ground}, {1.3f, kneel}, {1.7f, Base()}};
}

// The body tips backward, and first the left and then the right leg reaches behind to catch it.
// The raised arm changes sides between the two steps.
std::vector<Key> Stumble() {
  Pose lean = Base(), step = Base(), catchp = Base();
  lean.R("MiddleSpine", -30)
      .R("Head", -15)
      .R("LeftArm", -120, 0, -60)
      .R("RightArm", -80, 0, 70)
      .R("LeftHips", 25)
      .R("RightKnee", 30);
  step.R("MiddleSpine", -20)
      .R("LeftArm", -60, 0, -80)
      .R("RightArm", -130, 0, 60)
      .R("RightHips", 30)
      .R("LeftKnee", 30);
  catchp.R("MiddleSpine", -5).R("LeftKnee", 25).R("RightKnee", 25).P(0, -0.08f);
  return {{0.0f, Base()}, {0.2f, lean}, {0.45f, step}, {0.7f, catchp}, {1.0f, Base()}};
}

// The goalkeeper's dive to his right; the mirror dives to the left. The body is
// solid while diving, so how soon it stretches out (flying at 0.24 s, lying at
// 0.45 s) sets how many shots it stops: tuned on seeded demonstration matches
// to about three goals a match at Normal.
std::vector<Key> BodyBlock() {
  Pose take = Base(), fly = Base(), lie = Base(), up = Base();
  take.R("LeftKnee", 50).R("RightKnee", 50).R("LeftHips", -30).R("RightHips", -30).P(0, -0.2f);
  // A negative pelvis z tips the body over to +x, the figure's right, and the offset carries it
  // the same way. Both change sign in the mirrored clip.
  fly.R("Pelvis", 0, 0, -80)
      .R("LeftArm", 0, 0, -175)
      .R("RightArm", 0, 0, 175)
      .R("Head", 0, 0, 10)
      .R("LeftHips", 0, 0, -15)
      .P(0.4f, -0.3f);
  lie.R("Pelvis", 0, 0, -88).R("LeftArm", 0, 0, -170).R("RightArm", 0, 0, 160).P(0.9f, -0.75f);
  up.R("MiddleSpine", 20).R("LeftHips", -80).R("LeftKnee", 90).R("RightKnee", 110).P(0.5f, -0.5f);
  // The lying pose is held from 0.45 to 0.9 s before he gets up.
  return {{0.0f, Base()}, {0.07f, take}, {0.24f, fly},  {0.45f, lie},
          {0.9f, lie},    {1.3f, up},    {1.6f, Base()}};
}

std::vector<Key> Slide() {
  Pose drop = Base(), slide = Base(), rise = Base();
  drop.R("MiddleSpine", -20).R("RightHips", -60).R("LeftHips", -20).R("LeftKnee", 90).P(0, -0.4f);
  // The right leg leads, stretched out, with the left folded under and the trunk leaning back
  // against the slide.
  slide.R("MiddleSpine", -45)
      .R("Head", 20)
      .R("RightHips", -85)
      .R("RightKnee", 0)
      .R("LeftHips", -40)
      .R("LeftKnee", 110)
      .R("LeftArm", 20, 0, -50)
      .R("RightArm", 20, 0, 50)
      .P(0, -0.75f, -0.1f);
  rise.R("MiddleSpine", 15).R("LeftHips", -70).R("LeftKnee", 100).R("RightKnee", 60).P(0, -0.45f);
  // A tackler who slid stays down a while: a missed slide costs him the play.
  return {{0.0f, Base()}, {0.15f, drop}, {0.35f, slide},
          {1.3f, slide},  {1.7f, rise},  {2.1f, Base()}};
}

// The knees are pulled up in the air, but the pelvis is not raised above rest, so the clip shows a
// tuck more than a rise.
std::vector<Key> ChearJump() {
  Pose crouch = Base(), air = Base(), land = Base();
  crouch.R("LeftKnee", 60)
      .R("RightKnee", 60)
      .R("LeftHips", -35)
      .R("RightHips", -35)
      .R("MiddleSpine", 20)
      .P(0, -0.22f);
  air.R("LeftArm", -170, 0, -25)
      .R("RightArm", -170, 0, 25)
      .R("LeftKnee", 80)
      .R("RightKnee", 80)
      .R("Head", -20)
      .R("MiddleSpine", -15);
  // The landing reuses the crouch with its bent knees, and only the arms differ, staying up in
  // celebration.
  land = crouch;
  land.R("LeftArm", -150, 0, -30).R("RightArm", -150, 0, 30);
  return {{0.0f, Base()}, {0.1f, crouch}, {0.35f, air}, {0.6f, land}, {0.8f, Base()}};
}

// Begins on the ground, on the back (pelvis -90) or face down (pelvis 90), so it suits only a
// figure that is already lying that way. Both versions pass through the same kneeling pose.
std::vector<Key> StandUp(bool back) {
  Pose lying = Base(), mid = Base(), kneel = Base();
  if (back) {
    lying.R("Pelvis", -90).R("LeftArm", 0, 0, -40).R("RightArm", 0, 0, 40).P(0, -0.8f);
    mid.R("Pelvis", -45)
        .R("MiddleSpine", 40)
        .R("LeftHips", -60)
        .R("RightHips", -60)
        .R("LeftKnee", 100)
        .R("RightKnee", 100)
        .R("LeftArm", 30)
        .R("RightArm", 30)
        .P(0, -0.75f);
  } else {
    lying.R("Pelvis", 90)
        .R("LeftArm", -160, 0, -20)
        .R("RightArm", -160, 0, 20)
        .R("Head", -30)
        .P(0, -0.8f);
    mid.R("Pelvis", 60)
        .R("LeftArm", -60)
        .R("RightArm", -60)
        .R("LeftHips", -80)
        .R("LeftKnee", 110)
        .R("RightHips", -70)
        .R("RightKnee", 120)
        .R("Head", -40)
        .P(0, -0.65f);
  }
  kneel.R("MiddleSpine", 25)
      .R("LeftHips", -90)
      .R("LeftKnee", 90)
      .R("RightHips", 10)
      .R("RightKnee", 110)
      .P(0, -0.5f);
  // The first two keys are equal, which keeps the figure lying still for 0.35 s.
  return {{0.0f, lying}, {0.35f, lying}, {0.8f, mid}, {1.2f, kneel}, {1.6f, Base()}};
}

// Nine beats 0.3 s apart alternate between two opposite poses. Any n other than 1 or 2 gives the
// third dance.
std::vector<Key> Dance(int n) {
  std::vector<Key> keys;
  for (int i = 0; i <= 8; ++i) {
    Pose p = Base();
    bool odd = i % 2 == 1;
    if (n == 1) {  // arms waving over the head
      p.R("LeftArm", -170, 0, odd ? -40 : 0)
          .R("RightArm", -170, 0, odd ? 0 : 40)
          .P(odd ? 0.1f : -0.1f, 0);
    } else if (n == 2) {  // swaying hips
      p.R("Pelvis", 0, odd ? 20 : -20, odd ? 8 : -8)
          .R("MiddleSpine", 0, 0, odd ? -12 : 12)
          .R("LeftArm", -60, 0, -40)
          .R("RightArm", -60, 0, 40)
          .R("LeftElbow", -90)
          .R("RightElbow", -90);
    } else {  // knees up in turn, fists pumping
      p.R(odd ? "LeftHips" : "RightHips", -80)
          .R(odd ? "LeftKnee" : "RightKnee", 100)
          .R(odd ? "RightArm" : "LeftArm", -160, 0, odd ? 10 : -10)
          .R(odd ? "RightElbow" : "LeftElbow", -60);
    }
    keys.push_back({0.3f * i, p});
  }
  // The closing base pose falls at 2.7 s, the length given to Make for the dances.
  keys.push_back({0.3f * 9, Base()});
  return keys;
}

using Maker = std::function<std::shared_ptr<AnimationClip>()>;

// The table is filled once, on first use, and holds recipes only; no clip is built until its maker
// is called. Its order is the order of ClipNames.
const std::vector<std::pair<std::string, Maker>>& Makers() {
  static const std::vector<std::pair<std::string, Maker>> makers = [] {
    std::vector<std::pair<std::string, Maker>> m;
    for (int i = 0; i < kIdleStates; ++i) {
      std::string name = "Stand" + std::to_string(i);
      // The name and number are captured by value because the maker runs long after the loop has
      // ended.
      m.emplace_back(name, [name, i] { return Make(name, 2.0f, true, Idle(i)); });
    }
    m.emplace_back("Run",
                   [] { return Make("Run", 0.6f, true, Cycle(0.6f, 45, 95, 45, -90, 12, 0.06f)); });
    m.emplace_back("Walk",
                   [] { return Make("Walk", 1.0f, true, Cycle(1.0f, 22, 35, 18, -20, 3, 0.03f)); });
    m.emplace_back("Kick", [] { return Make("Kick", 0.7f, false, Kick()); });
    m.emplace_back("Header", [] { return Make("Header", 0.8f, false, Header()); });
    m.emplace_back("ThrowIn", [] {
      auto c = Make("ThrowIn", 1.3f, false, ThrowIn());
      // Events take a fraction of the clip: 0.75 s of 1.3 s is about 0.577, the moment of the
      // release pose.
      c->AddEvent(0.75f / 1.3f, kThrowInReleaseEvent);
      return c;
    });
    m.emplace_back("Tackle", [] { return Make("Tackle", 1.7f, false, Tackle()); });
    m.emplace_back("Stumble", [] { return Make("Stumble", 1.0f, false, Stumble()); });
    m.emplace_back("BodyBlock", [] { return Make("BodyBlock", 1.6f, false, BodyBlock()); });
    m.emplace_back("BodyBlockMirror",
                   [] { return Make("BodyBlockMirror", 1.6f, false, MirrorKeys(BodyBlock())); });
    m.emplace_back("Slide", [] { return Make("Slide", 2.1f, false, Slide()); });
    m.emplace_back("ChearJump", [] { return Make("ChearJump", 0.8f, false, ChearJump()); });
    m.emplace_back("StandUpFront",
                   [] { return Make("StandUpFront", 1.6f, false, StandUp(false)); });
    m.emplace_back("StandUpBack", [] { return Make("StandUpBack", 1.6f, false, StandUp(true)); });
    for (int n = 1; n <= 3; ++n) {
      std::string name = "Dancing" + std::to_string(n);
      m.emplace_back(name, [name, n] { return Make(name, 2.7f, false, Dance(n)); });
    }
    return m;
  }();
  return makers;
}

}  // namespace

// Each clip is built at most once, and later calls with that name return the same shared object.
// Building all of them up front is not needed.
AnimationClipPtr Clip(const std::string& name) {
  static std::map<std::string, AnimationClipPtr> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  for (const auto& [n, make] : Makers())
    if (n == name) return cache[name] = make();
  // An unknown name is not cached and reports no error, so a misspelt name shows up only as a null
  // clip.
  return nullptr;
}

// Reads the table alone and builds no clips.
std::vector<std::string> ClipNames() {
  std::vector<std::string> out;
  for (const auto& [n, make] : Makers()) out.push_back(n);
  return out;
}

// Builds the state machine on the first call and returns that same one afterwards, so a change
// made to it would reach every figure that uses it. State and trigger names are plain strings and
// must match those used by callers.
AnimatorControllerPtr Controller() {
  static AnimatorControllerPtr shared = [] {
    auto c = std::make_shared<AnimatorController>();
    const char* triggers[] = {"Stand",   "Run",       "Walk",   "Kick",    "Header",
                              "ThrowIn", "StandUp",   "Tackle", "Stumble", "BodyBlock",
                              "Slide",   "ChearJump", "Dance"};
    for (const char* t : triggers) c->AddTrigger(t);
    c->AddInt("DanceAnimation");
    c->AddBool("MirrorBodyBlock");
    c->AddInt(kIdleParameter);

    // The idle sub-machine "Stand": its behaviour picks the variant on entry.
    for (int i = 0; i < kIdleStates; ++i) {
      std::string s = "Stand" + std::to_string(i);
      c->AddState(s, Clip(s), 1.0f, "Stand");
      // Variant i is entered when the idle parameter equals i.
      c->AddEntryTransition("Stand", s).WhenInt(kIdleParameter, AnimatorCondition::Mode::Equals, i);
    }
    // Stand0 is the fallback when the parameter matches no variant.
    c->SetMachineDefault("Stand", "Stand0");
    c->SetDefaultState("Stand");
    c->AddBehaviour<IdleStateMachineBehaviour>("Stand");

    for (const char* s : {"Run", "Walk"}) {
      c->AddState(s, Clip(s));
      // The cycles loop and have no exit of their own, so the figure keeps running or walking
      // until another trigger fires.
      c->AddAnyStateTransition(s, 0.15f).OnTrigger(s);
    }
    // One-shot actions: reached by their trigger, back to standing at their end.
    for (const char* s : {"Kick", "Header", "ThrowIn", "Tackle", "Stumble", "Slide", "ChearJump"}) {
      c->AddState(s, Clip(s));
      // ToSelf lets a repeated trigger start the action again while it is still playing. The blend
      // is shorter than for the cycles, since these clips reach their key pose within a few tenths
      // of a second.
      c->AddAnyStateTransition(s, 0.08f).OnTrigger(s).ToSelf();
      // An exit time of 1 is the end of the clip, so the last pose is reached before the blend to
      // standing begins.
      c->AddTransition(s, "Stand", 0.15f).AtExitTime(1.0f);
    }
    // The dive is a sub-machine so that both sides answer to "BodyBlock".
    c->AddState("BodyBlockRight", Clip("BodyBlock"), 1.0f, "BodyBlock");
    c->AddState("BodyBlockLeft", Clip("BodyBlockMirror"), 1.0f, "BodyBlock");
    // Set MirrorBodyBlock before firing the trigger, because the side is chosen on entry. When it
    // is false the default below applies and he dives to the right.
    c->AddEntryTransition("BodyBlock", "BodyBlockLeft").WhenBool("MirrorBodyBlock", true);
    c->SetMachineDefault("BodyBlock", "BodyBlockRight");
    // The trigger leads to the machine, not to one of its states, so that the entry rule above
    // decides again for each dive.
    c->AddAnyStateTransition("BodyBlock", 0.08f).OnTrigger("BodyBlock").ToSelf();
    c->AddTransition("BodyBlockRight", "Stand", 0.15f).AtExitTime(1.0f);
    c->AddTransition("BodyBlockLeft", "Stand", 0.15f).AtExitTime(1.0f);
    for (const char* s : {"StandUpFront", "StandUpBack"}) {
      c->AddState(s, Clip(s));
      // These two get only their way back to standing here; no trigger is tied to them in this
      // function.
      c->AddTransition(s, "Stand", 0.15f).AtExitTime(1.0f);
    }
    for (int n = 1; n <= 3; ++n) {
      std::string s = "Dancing" + std::to_string(n);
      c->AddState(s, Clip(s));
      // A dance ends by itself after one pass and returns with a slightly longer blend than the
      // other moves.
      c->AddTransition(s, "Stand", 0.2f).AtExitTime(1.0f);
    }
    // This cuts short whatever is playing, including the endless run and walk, and enters the idle
    // machine anew.
    c->AddAnyStateTransition("Stand", 0.15f).OnTrigger("Stand");
    return AnimatorControllerPtr(c);
  }();
  return shared;
}

}  // namespace FigureClips
