#pragma once
// A scroll view that settles with one entry (page) of its content centred.
// The entries are the content's active children. Shoulder buttons / Q and E
// (the UI's scroll commands) turn the pages of the pager the focus is in.
//
//   pager->onPageChanged.push_back([](int page, GameObject* entry) { ... });
//   pager->ScrollTo(2, false);          // glide there
//   pager->RebuildContent();            // after adding or removing entries
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class GameObject;
class RectTransform;
class ScrollRect;

class SnappingPager : public Component {
 public:
  ScrollRect* scroll = nullptr;  // defaults to the one on the same object
  float snapSpeed = 12.0f;       // per second
  bool respondToScrollCommands = true;
  // Index and entry now centred (entry nullptr when there are none).
  std::vector<std::function<void(int, GameObject*)>> onPageChanged;

  int currentPage() const { return page_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  GameObject* currentEntry() const;
  void ScrollTo(int page, bool immediate);
  // The page holding `node` (an entry or anything under one).
  void ScrollToNode(const GameObject* node, bool immediate);
  // Re-reads the entries; keeps the page when it still exists.
  void RebuildContent();
  // Brings `node` into view: to its page when `scrollEntirePage`, else by the least movement.
  void EnsureVisible(const GameObject* node, bool immediately, bool scrollEntirePage);
  void Next() { ScrollTo(page_ + 1, false); }
  void Previous() { ScrollTo(page_ - 1, false); }
  int PageOf(const GameObject* node) const;
  // Content position that centres a page (canvas units along the axis).
  float OffsetOf(int page) const;
  bool settled() const;

  void Awake() override;
  void Update() override;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<SnappingPager>(*this);
  }

 private:
  void SetPage(int page);
  float Position() const;
  void SetPosition(float v);
  bool Horizontal() const;
  std::vector<GameObject*> pages_;
  int page_ = 0;
  bool built_ = false;
  int dragsSeen_ = 0;
  float target_ = 0.0f;
  bool hasTarget_ = false;
};
