#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

/// A list of handlers a widget calls when something happens (a click, a new value).
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  /// Calls every handler in the order added. A handler may add more; they run from the next call.
  void Invoke(Args... args) const {
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
      if (listener)
        listener(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace eng
