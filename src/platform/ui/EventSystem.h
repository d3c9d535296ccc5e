#pragma once
// The focus and the pointer for the UI: one per scene. Each frame it turns
// clicks and taps into button presses on the topmost element under them, and
// arrows, d-pad or stick plus Return / A into focus moves and submits.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"

class Selectable;
class Canvas;

class EventSystem : public Component {
 public:
  // Kept without a search of the scene: the game asks every frame, and most
  // match frames have no event system at all.
  static EventSystem* current();

  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  Selectable* currentSelected() const { return selected_; }
  void SetSelected(Selectable* s);
  // The topmost element under a screen point (pixels, origin top left), if any.
  Graphic* Raycast(glm::vec2 screenPoint) const;
  bool IsPointerOverUI() const;
  // Escape / controller B: menus hook their back action here.
  std::vector<std::function<void()>> onCancel;
  // Focus moves repeat while held: first after this delay, then at this rate.
  float repeatDelay = 0.4f, repeatRate = 0.12f;
  bool sendNavigationEvents = true;

  void Update() override;
  void OnDestroy() override;

  // Every graphic of the active canvases, bottom first (the drawing order).
  static std::vector<Graphic*> GraphicsInDrawOrder();

 private:
  Selectable* selected_ = nullptr;
  Selectable* pressed_ = nullptr;
  glm::vec2 heldDir_{0.0f};
  float holdTime_ = 0.0f, nextRepeat_ = 0.0f;
};
