/*
 * Picks one of a team's kits and paints it onto a figure. Arrows and swipes both end in Step,
 * which wraps the index and calls Repaint; that stores the choice, gets the colours from KitColors
 * and passes them to SetColor. The two static methods use no state of the preview and serve other
 * figures as well.
 */
#include "match/ChangeCharacterColor.h"

#include <cmath>

#include "competitions/records/TeamDefinition.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "profile/PlayerProfile.h"

namespace {
// Alpha is ignored, and only an exact zero in all three channels counts.
bool IsBlack(const glm::vec4& c) {
  return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f;
}
glm::vec4 Grey(float v, float a) {
  return {v, v, v, a};
}
}  // namespace

// The three outputs are left untouched when the result is false, so test it before using them.
bool ChangeCharacterColor::KitColors(const TeamDefinition& def, int colorIndex, glm::vec4& pants,
                                     glm::vec4& shirt, glm::vec4& socks) {
  switch (colorIndex) {
    case 0:
      pants = def.colPants1, shirt = def.colShirt1, socks = def.colSocks1;
      return true;
    case 1:
      pants = def.colPants2, shirt = def.colShirt2, socks = def.colSocks2;
      return true;
    case 2:
      def.CalcAlternativeColor1(pants, shirt, socks);
      return true;
    case 3:
      def.CalcAlternativeColor2(pants, shirt, socks);
      return true;
    default:
      return false;
  }
}

void ChangeCharacterColor::SetColor(GameEngineAnimatedCharacter* c, glm::vec4 colPants,
                                    glm::vec4 colShirt, glm::vec4 colSocks, bool isGoalie) {
  if (!c) return;
  std::size_t slot = isGoalie && c->materials.size() > 4 ? 2 : 1;
  // A model with too few materials stays unpainted: slot 1 needs four of them, slot 2 needs five.
  if (c->materials.size() < slot + 3) return;
  if (IsBlack(colShirt)) colShirt = Grey(0.3f, colShirt.a);
  if (IsBlack(colPants)) colPants = Grey(0.2f, colPants.a);
  if (IsBlack(colSocks)) colSocks = Grey(0.3f, colSocks.a);
  c->materials[slot]->color = colShirt;
  c->materials[slot + 1]->color = colPants;
  c->materials[slot + 2]->color = colSocks;
}

void ChangeCharacterColor::Step(int delta) {
  // The second remainder is there because C++ keeps the sign: from kit 0, a step of -1 gives -1,
  // then 3.
  colorIndex = ((colorIndex + delta) % kKits + kKits) % kKits;
  if (playClick) playClick();
  Repaint();
}

void ChangeCharacterColor::NextColor() {
  Step(1);
}
void ChangeCharacterColor::PrevColor() {
  Step(-1);
}

void ChangeCharacterColor::OnDragEnd(float deltaX) {
  // A drag of exactly the threshold still counts as no swipe.
  if (std::fabs(deltaX) <= fastSwipeThreshold) return;
  if (deltaX < 0)
    NextColor();
  else
    PrevColor();
}

void ChangeCharacterColor::Repaint() {
  // The choice is stored before the team is checked, so it is kept even when there is nothing to
  // paint.
  if (profile && (side == 0 || side == 1)) profile->teamColors[side] = colorIndex;
  if (!teamDefinition) return;
  glm::vec4 pants, shirt, socks;
  if (KitColors(*teamDefinition, colorIndex, pants, shirt, socks))
    SetColor(animatedCharacter, pants, shirt, socks, isGoalie);
}
