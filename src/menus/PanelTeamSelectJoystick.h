#pragma once
// The focusable frame around one side's team list. Left and right turn the
// list's pages; while it has the focus the shoulder buttons (Q and E)
// step that side's competition back or forward; submit passes the focus on.
#include <functional>

#include "platform/ui/Selectable.h"

class SnappingPager;

class PanelTeamSelectJoystick : public Selectable {
 public:
  bool left = true;
  SnappingPager* pager = nullptr;
  std::function<void(int delta)> onStepSeason;
  std::function<void()> onSubmit;

  bool IsSelected() const;
  bool OnMove(glm::vec2 dir) override;
  void OnSubmit() override;
  void Update() override;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<PanelTeamSelectJoystick>(*this);
  }
};
