// A won title: from the final whistle to the trophy screen confetti bursts
// along the stands in the winners' kit colours, the crowd roars, cheers and
// sings, and the winners jump in waves. Only the match that won the user's
// team its competition does this; every other match ends as before.
#include <array>

#include "match/ChangeCharacterColor.h"
#include "match/Game.h"
#include "match/KitClash.h"
#include "match/Stick.h"
#include "platform/render/Effects.h"
#include "platform/scene/GameObject.h"

namespace {
// Bursts from the middle of the stand outwards, one every kBurstGap seconds.
constexpr std::array<int, 9> kBurstOrder{4, 3, 5, 2, 6, 1, 7, 0, 8};
constexpr float kBurstGap = 0.15f;
// Waves of cheer jumps; a figure still in the air from one misses the next.
constexpr std::array<float, 3> kJumpAt{0.0f, 0.7f, 1.4f};
// The crowd swells: the roar at the whistle, then cheering, then singing.
constexpr std::array<float, 3> kCrowdAt{0.0f, 0.8f, 1.6f};

// The kit the side (0 or 1) plays in: shirt, pants and socks; white without a team.
std::array<glm::vec4, 3> KitColours(const MatchSettings& s, int side) {
  const TeamDefinition* own = side == 0 ? s.selectedTeam1 : s.selectedTeam2;
  std::array<glm::vec4, 3> c{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
  if (!own) return c;
  int kit = s.teamColors[side];
  if (side == 1 && s.selectedTeam1)
    kit = KitClash::TeamTwoKit(*s.selectedTeam1, s.teamColors[0], *own, kit);
  glm::vec4 pants, shirt, socks;
  if (ChangeCharacterColor::KitColors(*own, kit, pants, shirt, socks) ||
      ChangeCharacterColor::KitColors(*own, 0, pants, shirt, socks))
    c = {shirt, pants, socks};
  return c;
}
}  // namespace

void Game::startTitleCelebration() {
  titleCelebration = 0.0f;
  titleBursts = titleJumps = titleCrowd = 0;
  GameObject* stands = GameObject::Find("GlitterStands");
  if (!stands) return;
  stands->SetActive(true);
  if (!settings || (won != 1 && won != 2)) return;
  const std::array<glm::vec4, 3> colours = KitColours(*settings, won - 1);
  for (GameObject* burst : stands->children()) {
    std::vector<ParticleSystem*> parts = burst->GetComponentsInChildren<ParticleSystem>();
    for (size_t k = 0; k < parts.size(); ++k) {
      const glm::vec4 c = colours[k % colours.size()];
      parts[k]->startColor = {c.r, c.g, c.b, 0.9f};
      parts[k]->endColor = {c.r, c.g, c.b, 0.0f};
    }
  }
}

void Game::titleCelebrationStep() {
  if (titleCelebration < 0.0f) return;
  const float t = titleCelebration;
  titleCelebration += deltaTime();
  GameObject* stands = GameObject::Find("GlitterStands");
  while (titleBursts < static_cast<int32_t>(kBurstOrder.size()) && t >= kBurstGap * titleBursts) {
    const int k = kBurstOrder[static_cast<size_t>(titleBursts)];
    if (stands && k < static_cast<int>(stands->children().size()))
      for (ParticleSystem* p : stands->children()[k]->GetComponentsInChildren<ParticleSystem>())
        p->Emit(p->maxParticles / 2);
    if (titleBursts % 3 == 0) PlayUnrecordedAudioClip(audioClipGlittergun);
    ++titleBursts;
  }
  while (titleCrowd < static_cast<int32_t>(kCrowdAt.size()) && t >= kCrowdAt[titleCrowd]) {
    const AudioClipPtr& clip = titleCrowd == 0   ? audioClipCrowdGoal
                               : titleCrowd == 1 ? audioClipCrowdExcite
                                                 : audioClipCrowdSing;
    PlayUnrecordedAudioClip(clip);
    ++titleCrowd;
  }
  while (titleJumps < static_cast<int32_t>(kJumpAt.size()) && t >= kJumpAt[titleJumps]) {
    for (Stick* s : stick)
      if (s && s->active && static_cast<int32_t>(s->team) == won) s->doChearJump();
    ++titleJumps;
  }
}
