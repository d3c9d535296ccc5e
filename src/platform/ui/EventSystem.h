#pragma once
// The focus and the pointer for the UI: one per scene. Each frame it turns
// clicks, taps and drags into presses on the topmost element under them, and
// the frame's UI command (move, submit, cancel, scroll) into focus moves,
// submits, back actions and page turns.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiCommand.h"

class Selectable;
class Canvas;
class ScrollRect;

class EventSystem : public Component {
 public:
  // Kept without a search of the scene: the game asks every frame, and most
  // match frames have no event system at all.
  static EventSystem* current();
  // Where the frame's command comes from (the input service installs its
  // actions); empty: UiCommand::FromDevices.
  static void SetCommandSource(std::function<UiCommand()> source);

  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  Selectable* currentSelected() const { return selected_; }
  void SetSelected(Selectable* s);
  // A widget going away: the event system lets go of it (selection, press,
  // hover, drag) without calling back into it.
  void Forget(const Component* widget);
  // The topmost element under a screen point (pixels, origin top left), if any.
  Graphic* Raycast(glm::vec2 screenPoint) const;
  bool IsPointerOverUI() const;
  // The selectable under the pointer (mouse), if any.
  Selectable* hovered() const { return hovered_; }
  // Cancel (Escape, controller B by default): menus hook their back action here.
  std::vector<std::function<void()>> onCancel;
  // Focus moves repeat while held: first after this delay, then at this rate.
  float repeatDelay = 0.4f, repeatRate = 0.12f;
  bool sendNavigationEvents = true;
  // Pointer travel (pixels) that turns a press inside a scroll view into a drag.
  float dragThreshold = 12.0f;
  const UiCommand& lastCommand() const { return command_; }

  void Update() override;
  void OnDestroy() override;

  // Every graphic of the active canvases, bottom first (the drawing order).
  static std::vector<Graphic*> GraphicsInDrawOrder();
  // Root canvases of the scene, bottom first.
  static std::vector<Canvas*> RootCanvases();

 private:
  void PointerDown(glm::vec2 pos);
  void PointerMove(glm::vec2 pos);
  void PointerUp(glm::vec2 pos);
  void Navigate(const UiCommand& cmd);
  void TurnPages(const UiCommand& cmd);
  void ShowSelected();

  Selectable* selected_ = nullptr;
  Selectable* pressed_ = nullptr;
  Selectable* hovered_ = nullptr;
  ScrollRect* dragScroll_ = nullptr;
  bool dragging_ = false;
  glm::vec2 pressPos_{0.0f}, lastPos_{0.0f};
  long long touchId_ = -1;
  glm::vec2 heldDir_{0.0f};
  float holdTime_ = 0.0f, nextRepeat_ = 0.0f;
  UiCommand command_;
};
