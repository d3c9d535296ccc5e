// The on-screen action buttons' icons: pass and shoot while the user's side
// has the ball, switch and slide while the other side has it.
#include "hud/ActionButtonIcons.h"
#include "hud/Hud.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

void Hud::ShowActionIcons(int32_t holder) {
  if (!button1 && !button2 && overlay) {
    auto find = [this](const char* name) -> Image* {
      GameObject* o = overlay->FindDescendant(name);
      return o ? o->GetComponent<Image>() : nullptr;
    };
    button1 = find("button1");
    button2 = find("button2");
  }
  using I = ActionButtonIcons::Icon;
  // Nobody on the ball: they stay; at the start they show the user's side's.
  const bool unset = (button1 && !button1->atlasSprite) || (button2 && !button2->atlasSprite);
  if (holder != 1 && holder != 2) {
    if (!unset) return;
    holder = 1;
  }
  const bool own = holder == 1;
  const UiSprite* first = ActionButtonIcons::Get(own ? I::buttonPass : I::buttonDefend);
  const UiSprite* second = ActionButtonIcons::Get(own ? I::buttonShoot : I::buttonSlide);
  if (button1 && button1->atlasSprite != first) button1->atlasSprite = first;
  if (button2 && button2->atlasSprite != second) button2->atlasSprite = second;
}
