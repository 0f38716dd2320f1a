#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace eng {

class Time;

/// Wait this many seconds of scaled game time (stands still while the time scale is 0).
struct WaitSeconds {
  float seconds;
};
/// Wait this many seconds of real time, also while the game time is frozen.
struct WaitRealSeconds {
  float seconds;
};
/// Wait until the next frame's sequence pass.
struct WaitFrame {};
/// Wait until the end-of-frame hooks of this frame.
struct WaitEndOfFrame {};
/// Wait until the condition holds; tested once per frame.
struct WaitUntil {
  std::function<bool()> condition;
};

/// A timed sequence: a coroutine that a component starts with `StartSequence` and that waits
/// with `co_await WaitSeconds{2}` and friends. Move-only; owns its coroutine frame.
///
///   eng::Sequence CloseLater() {
///     co_await eng::WaitRealSeconds{2.0f};
///     Close();
///   }
class Sequence {
 public:
  enum class Wait { kNone, kFrame, kScaled, kUnscaled, kEndOfFrame, kUntil };

  struct promise_type {
    Wait wait = Wait::kNone;
    double until = 0.0;               ///< [seconds] on the scaled or unscaled clock
    long long frame = 0;              ///< frame in which a kFrame wait began
    std::function<bool()> condition;  ///< for kUntil
    const Time* clock = nullptr;      ///< set by the scheduler before the first resume

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    coro::suspend_always await_transform(WaitSeconds w);
    coro::suspend_always await_transform(WaitRealSeconds w);
    coro::suspend_always await_transform(WaitFrame w);
    coro::suspend_always await_transform(WaitEndOfFrame w);
    coro::suspend_always await_transform(WaitUntil w);
  };

  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  void Reset() {
    if (handle_)
      handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

}  // namespace eng
