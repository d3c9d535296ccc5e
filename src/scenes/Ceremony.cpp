#include "scenes/Ceremony.h"

#include <array>

#include "match/TeamFlag.h"
#include "platform/render/Effects.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {
// Behind the middle of each team's row (the rows stand along z = -5).
constexpr float kFlagX = 9.75f, kFlagZ = 1.5f;

void BuildFlag(World& world, const char* name, float x) {
  GameObject* flag = world.CreateObject(name);
  TeamFlag* cloth = flag->AddComponent<TeamFlag>();
  flag->transform().setPosition({x - cloth->width / 2.0f, cloth->poleHeight, kFlagZ});
  // Its shadow on the turf fades with it.
  GameObject* shadow = world.CreateObject("Shadow", flag);
  shadow->transform().setLocalPosition({cloth->width / 2.0f, -cloth->poleHeight + 0.02f, 0.6f});
  shadow->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* sprite = shadow->AddComponent<SpriteRenderer>();
  sprite->texture = Texture::Lazy(64, 32, [](Texture& t) {
    t.Fill({0, 0, 0, 0});
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const float dx = (x - 31.5f) / 32.0f, dy = (y - 15.5f) / 16.0f;
        const float d = 1.0f - (dx * dx + dy * dy);
        if (d > 0.0f) t.SetPixel(x, y, {0, 0, 0, static_cast<std::uint8_t>(110.0f * d)});
      }
  });
  sprite->size = {cloth->width * 1.1f, 1.4f};
}

// The confetti: three emitters of one colour each under `glitter`; `size`
// scales the pieces and `speed` their throw (the stands are seen from farther
// away than the teams, and the camera sees little above their front).
void AddConfetti(World& world, GameObject* glitter, float size, float speed) {
  const std::array<glm::vec4, 3> colours{glm::vec4(1.0f, 0.0f, 0.0f, 0.87f),
                                         glm::vec4(0.2f, 0.2f, 1.0f, 0.87f),
                                         glm::vec4(1.0f, 1.0f, 1.0f, 0.87f)};
  for (int k = 0; k < 3; ++k) {
    const glm::vec4& c = colours[k];
    GameObject* part = world.CreateObject("GlitterPart", glitter);
    // Turned apart, so the three colours do not fly the same paths.
    part->transform().setLocalEulerAngles({0.0f, 120.0f * k + 17.0f, 0.0f});
    part->transform().setLocalPosition({0.6f * (k - 1), 0.0f, 0.0f});
    auto* p = part->AddComponent<ParticleSystem>();
    // A burst just above the heads that drifts down in front of the team.
    p->startLifetime = 3.5f;
    p->startSpeedMin = 3.0f * speed;
    p->startSpeedMax = 6.5f * speed;
    p->startSize = 0.18f * size;
    p->startColor = c;
    p->endColor = {c.r, c.g, c.b, 0.0f};
    p->gravity = 2.5f;
    p->coneAngle = 60.0f;
    p->maxParticles = 140;
  }
}

void BuildGlitter(World& world) {
  GameObject* glitter = world.CreateObject("Glitter");
  glitter->transform().setPosition({-kFlagX, 4.5f, -5.0f});
  AddConfetti(world, glitter, 1.0f, 1.0f);
}

// The bursts of a won title: the same confetti at points along the front of
// the far stand, between the touch line and the boards, low enough for the
// match camera to see them rise and fall.
void BuildGlitterStands(World& world) {
  GameObject* stands = world.CreateObject("GlitterStands");
  for (int i = 0; i < 9; ++i) {
    GameObject* burst = world.CreateObject("GlitterStand", stands);
    burst->transform().setPosition({-40.0f + 10.0f * i, 0.5f, 26.3f});
    AddConfetti(world, burst, 2.5f, 0.8f);
  }
  // Only the title wakes them.
  stands->SetActive(false);
}
}  // namespace

namespace Ceremony {
void Build(World& world) {
  BuildFlag(world, "TeamFlagLeft", -kFlagX);
  BuildFlag(world, "TeamFlagRight", kFlagX);
  BuildGlitter(world);
  BuildGlitterStands(world);
}
}  // namespace Ceremony
