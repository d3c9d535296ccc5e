#include "hud/DialogTutor.h"

#include <algorithm>

#include "menus/DialogSupport.h"
#include "menus/MenuLayouts.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {
// The picture's width plus the gap to the text, and the panel's height
// without a picture, in canvas units.
constexpr float kPictureRoom = 660.0f;
constexpr float kPanelWithoutPicture = 480.0f;
}  // namespace

void DialogTutor::Prepare() {
  // Always ours: a stand-in of the same name (the layout preview's) must not stay.
  Templates::Register(kLayout, [] {
    GameObject* root = MenuLayouts::Build(kLayout, nullptr);
    if (root) root->AddComponent<DialogTutor>();
    return root;
  });
}

DialogTutor* DialogTutor::Create() {
  Prepare();
  GameObject* o = DialogSupport::Instantiate(kLayout, "DialogTutor");
  DialogTutor* d = o ? o->GetComponent<DialogTutor>() : nullptr;
  if (o && !d) {
    Log::Error("DialogTutor: the layout has no dialog");
    GameObject::Destroy(o);
  }
  return d;
}

void DialogTutor::Awake() {
  Dialog::Awake();
  imageTutorController = Element<Image>("imageTutorController");
  if (imageTutorController) imageTutorController->gameObject()->SetActive(false);
  if (labelText)
    if (auto* rt = labelText->GetComponent<RectTransform>()) textRight_ = rt->sizeDelta.x;
  if (GameObject* panel = Element("panelDialog")) {
    panel_ = panel->GetComponent<RectTransform>();
    if (panel_) panelHeight_ = panel_->sizeDelta.y;
  }
  ShowPicture(nullptr);
}

void DialogTutor::ShowPicture(const TexturePtr& picture) {
  const bool show = picture && imageTutorController;
  if (imageTutorController) {
    imageTutorController->sprite = picture;
    imageTutorController->gameObject()->SetActive(show);
  }
  if (labelText)
    if (auto* rt = labelText->GetComponent<RectTransform>()) {
      // The text stretches with the panel; a picture takes the right part.
      rt->sizeDelta.x = textRight_ - (show ? kPictureRoom : 0.0f);
      rt->anchoredPosition.x = show ? -kPictureRoom / 2.0f : 0.0f;
    }
  // A text alone needs less height; the header and the button keep their edges.
  if (panel_)
    panel_->sizeDelta.y = show ? panelHeight_ : std::min(panelHeight_, kPanelWithoutPicture);
}

void DialogTutor::OnMenuOpen() {
  Dialog::OnMenuOpen();
  // The match's time stands still under a lesson.
  Time::setTimeScale(0.0f);
}
