#include "menus/PanelKnockoutNode.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {
template <class T>
T* Named(GameObject* root, const std::string& name) {
  GameObject* o = root->FindDescendant(name);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void PanelKnockoutNode::Awake() {
  GameObject* o = gameObject();
  // Child names carry the node's name so that names stay unique in the layout.
  const std::string n = o->name();
  labelScore = Named<Text>(o, n + ".labelScore");
  labelTeamLeft = Named<Text>(o, n + ".labelTeamLeft");
  labelTeamRight = Named<Text>(o, n + ".labelTeamRight");
  logoTeamLeft = Named<Image>(o, n + ".logoTeamLeft");
  logoTeamRight = Named<Image>(o, n + ".logoTeamRight");
  background = o->GetComponent<Image>();
}
