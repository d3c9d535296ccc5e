/*
 * Lays two frames side by side on a canvas and has a kit preview renderer fill them. Build makes
 * the frames first and then calls Show for both sides. Each frame fetches its side's picture anew
 * every frame, so one that appears or changes later needs no further call.
 */
#include "scenes/KitPreviewShowcase.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitPreviewScene.h"

namespace {
// Shows a side's picture once there is one (the renderer makes it on Show).
class ShowcaseFrame : public Component {
 public:
  KitPreviewRenderer* preview = nullptr;
  int side = 0;
  void LateUpdate() override {
    if (auto* image = GetComponent<Image>(); image && preview)
      image->sprite = preview->Picture(side);
  }
};
}  // namespace

namespace KitPreviewShowcase {
KitPreviewRenderer* Build(const std::string& team, int kit, const std::string& team2, int kit2) {
  // An existing camera of this name is kept with its own background.
  if (!GameObject::Find("Main Camera"))
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  KitPreviewRenderer* preview = KitPreview::Renderer();
  if (!preview) preview = GameObject::Create("KitPreview")->AddComponent<KitPreviewScene>();
  GameObject* root = GameObject::Create("KitPreviewCanvas");
  root->AddComponent<Canvas>()->referenceResolution = {1920.0f, 1080.0f};
  root->AddComponent<RectTransform>()->Fill();
  for (int side = 0; side < 2; ++side) {
    GameObject* o = GameObject::Create(side == 0 ? "PreviewLeft" : "PreviewRight", root);
    auto* rt = o->AddComponent<RectTransform>();
    // The centres lie 640 apart and each frame is 512 wide, which leaves a gap of 128 between
    // them.
    rt->anchoredPosition = {side == 0 ? -320.0f : 320.0f, 0.0f};
    rt->sizeDelta = {512.0f, 768.0f};
    auto* image = o->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    auto* frame = o->AddComponent<ShowcaseFrame>();
    frame->preview = preview;
    frame->side = side;
  }
  preview->Show(0, team, kit);
  preview->Show(1, team2.empty() ? team : team2, kit2);
  return preview;
}
}  // namespace KitPreviewShowcase
