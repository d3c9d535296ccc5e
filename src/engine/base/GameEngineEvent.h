#pragma once
// A list of callbacks without arguments. Subscribers may unsubscribe (or
// subscribe) from inside a callback; such changes apply from the next raise.
#include <functional>
#include <utility>
#include <vector>

class GameEngineEvent {
 public:
  using Callback = std::function<void()>;

  int Subscribe(Callback fn) {
    int id = nextId_++;
    subscribers_.emplace_back(id, std::move(fn));
    return id;
  }
  void Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
  }
  void Raise() const {
    auto copy = subscribers_;
    for (const auto& [id, fn] : copy)
      if (fn) fn();
  }
  void Clear() { subscribers_.clear(); }
  std::size_t size() const { return subscribers_.size(); }

 private:
  std::vector<std::pair<int, Callback>> subscribers_;
  int nextId_ = 1;
};
