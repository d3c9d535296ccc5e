/*
 * Paints 22 figures, each from its team's kit colours, with a separate shirt for goalkeepers.
 * Start tries every figure once; after that each frame compares a figure's current model with the
 * one last painted and repaints on a difference. A model is recorded only when painting succeeds,
 * so a figure that was not ready is tried again on the next frame.
 */
#include "scenes/TeamKits.h"

#include <map>
#include "competitions/records/TeamDefinition.h"

#include "match/ChangeCharacterColor.h"
#include "match/Game.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/KitClash.h"
#include "match/Stick.h"
#include "platform/render/MeshRenderer.h"
#include "profile/PlayerProfile.h"

namespace {
// Copies of the figure template share their materials: give a model its own
// before painting it, or every figure would wear the last kit painted.
void OwnMaterials(GameEngineAnimatedCharacter* c) {
  // Maps each old material to its copy, so renderers still pointing at the old one can be moved to
  // the same copy the list now holds. Renderers with other materials keep them.
  std::map<const Material*, MaterialPtr> copies;
  for (MaterialPtr& m : c->materials) {
    if (!m) continue;
    auto copy = std::make_shared<Material>(*m);
    copies[m.get()] = copy;
    m = copy;
  }
  for (MeshRenderer* r : c->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    auto it = r->material ? copies.find(r->material.get()) : copies.end();
    if (it != copies.end()) r->material = it->second;
  }
}

}  // namespace

int TeamKits::KitChoice(const MatchSettings& pp, int side) {
  const int kit = pp.teamColors[side];
  // Team 1 keeps its choice; only team 2 gives way, and only when both teams are known to compare.
  if (side == 0 || !pp.selectedTeam1 || !pp.selectedTeam2) return kit;
  return KitClash::TeamTwoKit(*pp.selectedTeam1, pp.teamColors[0], *pp.selectedTeam2, kit);
}

void TeamKits::Start() {
  for (int i = 0; i < 22; ++i) Paint(i);
}

void TeamKits::LateUpdate() {
  Game* game = GetComponent<Game>();
  if (!game) return;
  for (int i = 0; i < 22; ++i) {
    Stick* s = game->stick[i];
    if (s && s->animatedCharacter != painted_[i]) Paint(i);
  }
}

void TeamKits::Paint(int i) {
  Game* game = GetComponent<Game>();
  if (!game || !game->settings) return;
  Stick* s = game->stick[i];
  if (!s || !s->animatedCharacter) return;
  // Figures 0-10 belong to team 1 and 11-21 to team 2.
  int side = i <= 10 ? 0 : 1;
  const TeamDefinition* own =
      side == 0 ? game->settings->selectedTeam1 : game->settings->selectedTeam2;
  const TeamDefinition* other =
      side == 0 ? game->settings->selectedTeam2 : game->settings->selectedTeam1;
  if (!own) return;
  glm::vec4 pants, shirt, socks;
  // Falls back to kit 0 when the chosen kit yields no colours.
  if (!ChangeCharacterColor::KitColors(*own, KitChoice(*game->settings, side), pants, shirt, socks) &&
      !ChangeCharacterColor::KitColors(*own, 0, pants, shirt, socks))
    return;
  bool keeper = s->role() == Game::Role::Goal;
  if (keeper) {
    glm::vec4 op, os, ok;
    // Starts as the own shirt, so the goalkeeper's colour can still be chosen when the opponent's
    // kit is unavailable.
    glm::vec4 otherShirt = shirt;
    if (other &&
        ChangeCharacterColor::KitColors(*other, KitChoice(*game->settings, 1 - side), op, os, ok))
      otherShirt = os;
    shirt = KitClash::GoalkeeperShirt(shirt, otherShirt, side);
    pants = glm::vec4(glm::vec3(shirt) * 0.45f, 1.0f);
    socks = shirt;
  }
  // Must come before any colouring, and while painted_ still holds the previous model: a model
  // already painted has its own materials and needs no further copies.
  if (painted_[i] != s->animatedCharacter) OwnMaterials(s->animatedCharacter);
  ChangeCharacterColor::SetColor(s->animatedCharacter, pants, shirt, socks, keeper);
  // Skin tones differ from figure to figure, fixed by the figure's number.
  static const glm::vec4 skins[] = {{0.96f, 0.80f, 0.66f, 1}, {0.86f, 0.66f, 0.50f, 1},
                                    {0.72f, 0.52f, 0.36f, 1}, {0.55f, 0.38f, 0.25f, 1},
                                    {0.40f, 0.27f, 0.18f, 1}, {0.92f, 0.74f, 0.60f, 1}};
  // Steps through the six tones in turn: figure 0 gets tone 3, figure 1 tone 4, figure 3 tone 0.
  if (!s->animatedCharacter->materials.empty() && s->animatedCharacter->materials[0])
    s->animatedCharacter->materials[0]->color = skins[(i * 7 + 3) % 6];
  painted_[i] = s->animatedCharacter;
}
