#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the
// scheduler at the end of each frame step.
//
//   Routine Blink() {
//     co_await waitSeconds(0.5f);      // scaled time
//     co_await waitRealSeconds(1.0f);  // runs while paused too
//     co_await nextFrame();
//     co_await waitUntil([&] { return done; });
//     co_await OtherRoutine();         // runs it to its end first
//   }
//   StartCoroutine(Blink());
//
// GCC 12 destroys a lambda temporary inside a co_await expression twice: give
// waitUntil lambdas only trivial captures (pointers, references, [this]), or
// build the wait first (auto w = waitUntil(...); co_await w;).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

class Routine {
 public:
  enum class WaitKind { None, Frames, ScaledTime, RealTime, Condition };

  // What the innermost running routine of a chain waits for.
  struct Context {
    WaitKind kind = WaitKind::None;
    double until = 0.0;   // scaled or real time
    long long frame = 0;  // resume on a later frame than this
    std::function<bool()> condition;
    std::coroutine_handle<> leaf;  // the routine to resume
    bool done = false;
  };

  struct promise_type {
    Context* ctx = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.parent) return p.parent;  // continue the routine that awaited us
        if (p.ctx) p.ctx->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Exceptions never cross into the frame loop; the routine just ends.
    void unhandled_exception() noexcept {}
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> handle() const { return handle_; }

  // Awaiting a routine runs it inside the caller until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    auto& p = handle_.promise();
    p.parent = caller;
    p.ctx = caller.promise().ctx;
    if (p.ctx) p.ctx->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

namespace RoutineDetail {
// Implemented by the scheduler: the current clock for awaitables.
double ScaledNow();
double RealNow();
long long FrameNow();

struct Wait {
  Routine::WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;

  bool await_ready() const noexcept {
    if (kind == Routine::WaitKind::Condition) return condition && condition();
    return false;
  }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    Routine::Context* c = h.promise().ctx;
    if (!c) return;
    c->kind = kind;
    c->leaf = h;
    c->frame = FrameNow();
    if (kind == Routine::WaitKind::ScaledTime) c->until = ScaledNow() + seconds;
    if (kind == Routine::WaitKind::RealTime) c->until = RealNow() + seconds;
    c->condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};
}  // namespace RoutineDetail

// Waits this many seconds of scaled game time (stands still while paused).
inline RoutineDetail::Wait waitSeconds(float s) {
  return {Routine::WaitKind::ScaledTime, static_cast<double>(s), {}};
}
// Waits this many seconds of unscaled time (runs while paused).
inline RoutineDetail::Wait waitRealSeconds(float s) {
  return {Routine::WaitKind::RealTime, static_cast<double>(s), {}};
}
// Resumes in the next frame.
inline RoutineDetail::Wait nextFrame() {
  return {Routine::WaitKind::Frames, 0.0, {}};
}
// Resumes in the first frame in which the condition holds (checked each frame).
inline RoutineDetail::Wait waitUntil(std::function<bool()> condition) {
  return {Routine::WaitKind::Condition, 0.0, std::move(condition)};
}
