#pragma once
// A scrolling list, and the snapping pager that settles on whole pages.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class RectTransform;

class ScrollRect : public Component {
 public:
  RectTransform* content = nullptr;
  bool horizontal = false, vertical = true;
  float wheelSpeed = 60.0f;  // canvas units per wheel step
  // 0..1 along each axis (0 = start).
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  // How far the content can move, in canvas units.
  glm::vec2 scrollRange() const;
  void Update() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollRect>(*this); }
};

class SnapScrollView : public Component {
 public:
  ScrollRect* scroll = nullptr;
  int pageCount = 1;
  float snapSpeed = 10.0f;  // per second
  std::vector<std::function<void(int)>> onPageChanged;

  int currentPage() const { return page_; }
  void GoToPage(int page, bool immediate = false);
  void Next() { GoToPage(page_ + 1); }
  void Previous() { GoToPage(page_ - 1); }
  void Update() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SnapScrollView>(*this); }

 private:
  int page_ = 0;
};
