/*
 * Shows that a control has the focus by recolouring texts and images, switching on focus objects
 * and, if asked, flashing them. Awake collects these targets and hooks into the Selectable's
 * events; the events and Update set isSelected, from which UpdateSelectedState derives the look.
 * The highlight needs a controller or keyboard navigation, so a selection made without either
 * keeps the normal colours.
 */
#include "menus/GameEngineFocusable.h"

#include <cmath>

#include "control/GameEngineInput.h"
#include "engine/GameEngine.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace {
// A controller, or keys moving the focus on a desktop: the focus must show.
bool ControllerConnected() {
  GameEngineInput* in = GameEngineInput::Instance();
  return in && (in->IsControllerConnected() || in->keyboardNavigation());
}
}  // namespace

GameEngineFocusable::GameEngineFocusable(const GameEngineFocusable& o)
    : Component(o),
      highlightText(o.highlightText),
      highlightImage(o.highlightImage),
      activateFocusObject(o.activateFocusObject),
      colorNormal(o.colorNormal),
      colorFocus(o.colorFocus),
      flashFocusText(o.flashFocusText),
      flashFocusImage(o.flashFocusImage),
      flashFocusObject(o.flashFocusObject),
      flashMin(o.flashMin),
      flashSpeed(o.flashSpeed),
      flashMultiplier(o.flashMultiplier) {}
// References to other objects are not copied: they would point into the original.

void GameEngineFocusable::Awake() {
  BuildLists();
  if (auto* s = GetComponent<Selectable>()) {
    // The handlers stay in the Selectable's lists and hold only a weak reference to this token.
    // Once OnDestroy drops it they do nothing, instead of using a component that is gone.
    alive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = alive_;
    s->onSelect.push_back([this, alive] {
      if (alive.lock()) OnSelect();
    });
    s->onDeselect.push_back([this, alive] {
      if (alive.lock()) OnDeselect();
    });
  }
}

void GameEngineFocusable::OnDestroy() {
  alive_.reset();
}

void GameEngineFocusable::BuildLists() {
  listTextObjects.clear();
  listImageObjects.clear();
  listFocusObjects.clear();
  // An explicit list wins, and with the flag off it is used even when empty, so nothing is
  // recoloured. Otherwise the object's own text is taken, and only without one the texts below it.
  if (!highlightText || !highlightTextObjects.empty()) {
    listTextObjects = highlightTextObjects;
  } else if (auto* t = GetComponent<Text>()) {
    listTextObjects.push_back(t);
  } else {
    listTextObjects = gameObject()->GetComponentsInChildren<Text>(true);
  }
  if (!highlightImage || !highlightImageObjects.empty()) {
    listImageObjects = highlightImageObjects;
  } else if (auto* i = GetComponent<Image>()) {
    listImageObjects.push_back(i);
  } else {
    listImageObjects = gameObject()->GetComponentsInChildren<Image>(true);
  }
  if (!activateFocusObject || !activableObjects.empty()) {
    listFocusObjects = activableObjects;
  } else if (GameObject* focus = gameObject()->FindChild("Focus")) {
    listFocusObjects.push_back(focus);
  }
}

void GameEngineFocusable::OnSelect() {
  if (ControllerConnected()) {
    isSelected = true;
    // Runs over a copy, so a handler may change onSelect without upsetting the loop.
    auto handlers = onSelect;
    for (auto& h : handlers) h();
  }
  UpdateSelectedState();
}

void GameEngineFocusable::OnDeselect() {
  if (GameEngine::isQuitting) return;
  isSelected = false;
  UpdateSelectedState();
}

void GameEngineFocusable::OnEnable() {
  UpdateSelectedState();
}

void GameEngineFocusable::OnDisable() {
  // Cleared so that the object does not come back highlighted; Update selects it again if it still
  // holds the focus.
  isSelected = false;
  UpdateSelectedState();
}

void GameEngineFocusable::UpdateSelectedState() {
  // Both conditions count: a selected control still gets the normal look when no controller or key
  // navigation is there.
  const bool on = isSelected && ControllerConnected();
  for (GameObject* o : listFocusObjects)
    if (o) o->SetActive(on);
  const glm::vec4& c = on ? colorFocus : colorNormal;
  for (Text* t : listTextObjects)
    if (t) t->color = c;
  for (Image* i : listImageObjects)
    if (i) i->color = c;
}

float GameEngineFocusable::FlashLevel(double t) const {
  // The sine is moved from the range -1 to 1 into 0 to 1 and added to flashMin, so a sine of 0
  // gives flashMin + 0.5.
  return flashMin + (static_cast<float>(std::sin(t * flashSpeed)) + 1.0f) * 0.5f;
}

void GameEngineFocusable::Update() {
  if (!isSelected) {
    // Focused before the first key or controller: show it once they come.
    GameEngineInput* in = GameEngineInput::Instance();
    if (in && in->currentSelectedGameObject() == gameObject() && ControllerConnected()) OnSelect();
    // OnSelect may just have set the flag, in which case the flashing starts in this same frame.
    if (!isSelected) return;
  }
  const float alpha = FlashLevel(Time::realtimeSinceStartup()) * flashMultiplier;
  const glm::vec4 flash{colorFocus.r, colorFocus.g, colorFocus.b, alpha};
  if (flashFocusText)
    for (Text* t : listTextObjects)
      if (t) t->color = flash;
  if (flashFocusImage)
    for (Image* i : listImageObjects)
      if (i) i->color = flash;
  // Only the alpha changes here, so a focus object's image keeps its own colour, unlike the texts
  // and images above.
  if (flashFocusObject)
    for (GameObject* o : listFocusObjects)
      if (o)
        if (auto* img = o->GetComponent<Image>()) img->color.a = alpha;
}

void GameEngineFocusable::InvokeButtonClick(Button* button) {
  // Goes through the button's submit entry instead of calling its click handlers directly; a null
  // button is ignored.
  if (button) button->OnSubmit();
}
