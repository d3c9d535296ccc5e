// The ceremony before the first kick-off: the teams line up, the camera swings
// from one team to the other, confetti bursts while the players jump, and the
// two team flags show the teams' logos and fade away. Button 0 skips it.
#include <algorithm>
#include <array>
#include <vector>

#include "competitions/records/TeamDefinition.h"
#include "match/Ball.h"
#include "match/CameraMove.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "match/Stick.h"
#include "match/TeamFlag.h"
#include "platform/app/Application.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "profile/PlayerProfile.h"

namespace {
void PlayOnce(const AudioClipPtr& clip) {
  Game::PlayUnrecordedAudioClip(clip);
}

// Clearing first removes particles left from an earlier burst, so the second team gets a burst of
// the same size. Each system emits half its limit: a maxParticles of 100 gives 50.
void PlayGlitter(GameObject* glitter) {
  if (!glitter) return;
  glitter->SetActive(true);
  for (ParticleSystem* p : glitter->GetComponentsInChildren<ParticleSystem>()) {
    p->Clear();
    p->Emit(p->maxParticles / 2);
  }
}

// The effect over team 2 is the one over team 1 seen in a mirror, a little turned.
void MirrorGlitter(GameObject* glitter) {
  // Changes the object in place, so a second call would put x back to the first side while the
  // angle went on turning: x 12 becomes -12, then 12 again, and y ends 20 degrees lower.
  if (!glitter) return;
  Transform& t = glitter->transform();
  glm::vec3 p = t.position();
  p.x = -p.x;
  t.setPosition(p);
  glm::vec3 e = t.localEulerAngles();
  e.y -= 10.0f;
  t.setLocalEulerAngles(e);
}
}  // namespace

// Puts the teams in two rows at z near -5 with their low indexes outermost. Team 1 runs from x -16
// (index 0) to -3.5 (index 10) and team 2 is its mirror image, each with a little random scatter.
void Game::prepareStartup() {
  if (isSpace) return;
  for (int i = 0; i <= 10; ++i) {
    const float r1 = CCRANDOM_MINUS1_1(), r2 = CCRANDOM_MINUS1_1();
    const float r3 = CCRANDOM_MINUS1_1(), r4 = CCRANDOM_MINUS1_1();
    const float fi = static_cast<float>(i);
    Stick* a = stick[i];
    Stick* b = stick[i + 11];
    a->pos3d = {1.25f * fi - 16.0f + 0.1f * r1, 0.0f, -5.0f + 0.15f * r2};
    b->pos3d = {16.0f - 1.25f * fi + 0.1f * r3, 0.0f, -5.0f + 0.15f * r4};
    // With the target equal to the position nobody has a way to run while the ceremony lasts.
    a->runTo = a->pos3d;
    b->runTo = b->pos3d;
  }
}

void Game::doIntro() {
  if (joypad) {
    // Presses in the first second are taken for impatience, not a skip.
    if (intro == 2 && timer < 1.0f) joypad->ButtonReset(0, true);
    // Step 1 cannot be skipped because it does the set-up, and from step 11 on the ending is
    // already under way.
    if (intro >= 2 && intro <= 10 && joypad->ButtonPush(0, true, GameTeam::NotSet)) {
      userQuit = true;
      for (Stick* s : stick) s->runTo = s->pos3d = s->basePos;
      // A skip goes through step 11 rather than straight to 0, so the camera, the flags and the
      // fixed rotation are still released.
      intro = 11;
      timer = 0.0f;
    }
  }
  GameObject* ballObject = ball ? ball->gameObject() : nullptr;
  // Taken from the camera's base position, not its current one, so the 0.8 and 0.75 factors in
  // steps 3 and 7 do not multiply up.
  const float height = cameraMove ? cameraMove->basePos.y : 0.0f;
  const float depth = cameraMove ? cameraMove->basePos.z : 0.0f;
  auto follow = [&](float shift, float h, float d) {
    if (cameraMove && ballObject) cameraMove->Follow(ballObject, shift, h, d);
  };
  // A step that acts moves on, and the next one is tried in the same frame.
  auto act = [&] {
    ++intro;
    // The fresh zero ends the chain at the next step that waits: step 3 acts, then step 4 finds 0
    // > 1.5 false and the loop stops for this frame.
    timer = 0.0f;
    return true;
  };
  for (bool acted = true; acted && intro != 0;) {
    acted = false;
    switch (intro) {
      case 1:
        follow(0.0f, height, depth);
        prepareStartup();
        for (Stick* s : stick) {
          s->rot3d = s->rot3dnow = 90.0f;
          // Holds the figures facing the same way until step 11 lets go of them.
          s->rotationFixed = true;
        }
        ShowTeamFlags();
        acted = act();
        break;
      case 2:
        if (timer > 1.8f) {
          PlayOnce(audioClipCrowdExcite);
          acted = act();
        }
        break;
      case 3:
        follow(-10.0f, 0.8f * height, 0.75f * depth);
        acted = act();
        break;
      case 4:
        if (timer > 1.5f) {
          PlayGlitter(GameObject::Find("Glitter"));
          PlayOnce(audioClipGlittergun);
          acted = act();
        }
        break;
      case 5:
      case 9:
        if (timer > 0.4f) {
          // Repeats are allowed: one player may jump twice.
          const bool team1 = intro == 5;
          for (int k = 0; k < 3; ++k) stick[team1 ? rnd(0, 10) : rnd(11, 22)]->doChearJump();
          PlayOnce(audioClipCrowdGoal);
          acted = act();
        }
        break;
      case 6:
        if (timer > 1.5f) acted = act();
        break;
      case 7:
        follow(10.0f, 0.8f * height, 0.75f * depth);
        acted = act();
        break;
      case 8:
        if (timer > 1.5f) {
          GameObject* glitter = GameObject::Find("Glitter");
          // Must come before the burst, so the particles are emitted on team 2's side.
          MirrorGlitter(glitter);
          PlayGlitter(glitter);
          PlayOnce(audioClipGlittergun);
          acted = act();
        }
        break;
      case 10:
        if (timer > 1.7f) acted = act();
        break;
      case 11:
        follow(0.0f, height, depth);
        for (const char* name : {"TeamFlagLeft", "TeamFlagRight"}) {
          GameObject* flag = GameObject::Find(name);
          if (!flag) continue;
          // The fade works on a bare material pointer, so the renderer has to keep this material
          // until the coroutine is done.
          if (auto* mesh = flag->GetComponent<MeshRenderer>(); mesh && mesh->material)
            StartCoroutine(FadeOut(0.0f, flag, mesh->material.get()));
          for (GameObject* child : flag->children())
            if (auto* sprite = child->GetComponent<SpriteRenderer>())
              StartCoroutine(FadeOut(0.0f, sprite));
        }
        for (Stick* s : stick) {
          s->dontRun = false;
          s->rotationFixed = false;
        }
        acted = act();
        break;
      case 12:
        // After a skip the wait is dropped, so steps 11 and 12 both run in the frame of the button
        // press.
        if (timer > 0.1f || userQuit) {
          intro = 0;
          timer = 0.0f;
          prepareKickoff();
          // prepareKickoff has just set the targets. After a skip the figures are put there at
          // once; otherwise they run there from the line-up.
          if (userQuit)
            for (Stick* s : stick) s->pos3d = s->runTo;
        }
        break;
      default:
        intro = 0;
        break;
    }
  }
}

// Index 0 is the left flag and team 1, index 1 the right flag and team 2, and the same index picks
// the cell in the shared atlas. A team without a logo becomes null and its flag is left as it is.
void Game::ShowTeamFlags() {
  const TeamDefinition* left = settings ? settings->selectedTeam1 : nullptr;
  const TeamDefinition* right = settings ? settings->selectedTeam2 : nullptr;
  if (left && !left->logo.present) left = nullptr;
  if (right && !right->logo.present) right = nullptr;
  if (!left && !right) return;
  // The definitions are content the profile owns for the whole run.
  TexturePtr atlas = TeamFlag::MakeAtlas(left, right);
  const std::array<const TeamDefinition*, 2> teams{left, right};
  const std::array<const char*, 2> names{"TeamFlagLeft", "TeamFlagRight"};
  for (int i = 0; i < 2; ++i) {
    GameObject* flag = GameObject::Find(names[i]);
    TeamFlag* cloth = flag ? flag->GetComponent<TeamFlag>() : nullptr;
    if (cloth && teams[i]) cloth->ShowCell(atlas, i);
  }
}

// Alpha drops by 2 per second, so the fade from 1 to the 0.05 limit takes just under half a second
// after the wait. The object is then switched off instead of being drawn almost invisible.
Routine Game::FadeOut(float waitTime, SpriteRenderer* sprite) {
  if (!sprite) co_return;
  GameObject* go = sprite->gameObject();
  go->SetActive(true);
  sprite->color.a = 1.0f;
  if (waitTime > 0.0f) co_await waitSeconds(waitTime);
  while (sprite->color.a > 0.05f) {
    sprite->color.a = std::clamp(sprite->color.a - 2.0f * Time::deltaTime(), 0.0f, 1.0f);
    co_await nextFrame();
  }
  go->SetActive(false);
}

Routine Game::FadeOut(float waitTime, GameObject* go, Material* material) {
  if (!go || !material) co_return;
  // A finished fade leaves alpha near 0, so each run has to start by setting it back to full.
  material->color.a = 1.0f;
  // Fading needs blending; the flag is opaque until now.
  const bool wasTransparent = material->transparent;
  material->transparent = true;
  if (waitTime > 0.0f) co_await waitSeconds(waitTime);
  while (material->color.a > 0.05f) {
    material->color.a = std::clamp(material->color.a - 2.0f * Time::deltaTime(), 0.0f, 1.0f);
    co_await nextFrame();
  }
  // The old mode returns only after the loop, since the blending is needed up to the last faded
  // frame.
  material->transparent = wasTransparent;
  go->SetActive(false);
}
