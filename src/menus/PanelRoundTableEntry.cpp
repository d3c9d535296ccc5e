/*
 * Binds a table row's images and texts by name, searching only below the row itself, so many rows
 * can use the same element names.
 */
#include "menus/PanelRoundTableEntry.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {
// Gives nullptr when the name or the component is missing, so users of the fields must check them.
template <class T>
T* Named(GameObject* root, const char* name) {
  GameObject* o = root->FindDescendant(name);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void PanelRoundTableEntry::Awake() {
  GameObject* o = gameObject();
  imageLogo = Named<Image>(o, "imageLogo");
  labelTeam = Named<Text>(o, "labelTeam");
  labelGames = Named<Text>(o, "labelGames");
  labelWin = Named<Text>(o, "labelWin");
  labelDraw = Named<Text>(o, "labelDraw");
  labelLoss = Named<Text>(o, "labelLoss");
  labelPoints = Named<Text>(o, "labelPoints");
  panelHighlight = Named<Image>(o, "panelHighlight");
  imageRank = Named<Image>(o, "imageRank");
}
