/*
 * Each co_await records in the promise what the sequence waits for and then suspends
 * unconditionally; deciding when to resume is left to whoever reads those fields.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Time.h"

namespace eng {

coro::suspend_always Sequence::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::kScaled;
  // An absolute time on the scaled clock: 2 seconds requested at 10 gives 12.
  until = clock->time() + w.seconds;
  return {};
}

coro::suspend_always Sequence::promise_type::await_transform(WaitRealSeconds w) {
  wait = Wait::kUnscaled;
  until = clock->unscaledTime() + w.seconds;
  return {};
}

coro::suspend_always Sequence::promise_type::await_transform(WaitFrame) {
  wait = Wait::kFrame;
  frame = clock->frameCount();
  return {};
}

coro::suspend_always Sequence::promise_type::await_transform(WaitEndOfFrame) {
  wait = Wait::kEndOfFrame;
  return {};
}

coro::suspend_always Sequence::promise_type::await_transform(WaitUntil w) {
  wait = Wait::kUntil;
  condition = std::move(w.condition);
  return {};
}

}  // namespace eng
