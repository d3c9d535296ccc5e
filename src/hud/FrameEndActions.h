#pragma once
// Runs requested actions at the end of the frame, after the match has closed
// its frame. The replay starts and ends there, so that the match never runs
// a part of a frame: the frames before and after a replay are whole ones, and
// play continues exactly as it would have without the replay.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"

class FrameEndActions : public Component {
 public:
  void Add(std::function<void()> action) { pending_.push_back(std::move(action)); }
  bool HasPending() const { return !pending_.empty(); }
  void LateUpdate() override;

 private:
  std::vector<std::function<void()>> pending_;
};
