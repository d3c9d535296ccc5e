#pragma once
// Delayed calls and routines, each owned by a component and stopped when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Routine.h"

class Component;
class Clock;

using RoutineId = std::uint64_t;

class Scheduler {
 public:
  explicit Scheduler(Clock& clock) : clock_(clock) {}
  ~Scheduler();

  // Calls fn after `delay` seconds of scaled time (or real time when !scaled);
  // with `repeat` > 0 it calls again every `repeat` seconds.
  void Invoke(Component* owner, std::function<void()> fn, float delay, float repeat = 0.0f,
              bool scaled = true);
  // Starts the routine now; it runs up to its first wait before this returns.
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  bool IsRunning(RoutineId id) const;
  // Cancels everything the owner has scheduled.
  void CancelAll(Component* owner);
  // The same for many owners at once.
  void CancelAll(const std::vector<Component*>& owners);
  void CancelInvokes(Component* owner);
  void StopRoutines(Component* owner);
  bool HasInvokes(const Component* owner) const;

  // Runs what is due; the loop calls it once a frame.
  void Tick();

  std::size_t pendingCount() const { return calls_.size() + routines_.size(); }

 private:
  struct Call {
    Component* owner;
    std::function<void()> fn;
    double due;
    float repeat;
    bool scaled;
    bool cancelled = false;
  };
  struct Entry {
    RoutineId id;
    Component* owner;
    Routine routine;
    std::unique_ptr<Routine::Context> ctx;
    bool cancelled = false;
    bool running = false;
  };
  bool Due(const Entry& e) const;
  void Resume(Entry& e);
  void Compact();

  Clock& clock_;
  std::vector<Call> calls_;
  std::vector<std::unique_ptr<Entry>> routines_;
  RoutineId nextId_ = 1;
  int tickDepth_ = 0;
};
