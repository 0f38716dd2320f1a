#pragma once

#include <vector>

namespace eng {

/// Gives each finger on the screen a small id of ours while it is down: the lowest id no other
/// finger holds, as on the desktop. Browsers name fingers by Touch.identifier, which can be any
/// number (Safari's grow without end), and the game keeps per-finger state by id.
class FingerIds {
 public:
  /// The id of the finger the browser calls `identifier`; a new finger gets the lowest free id.
  int Add(long identifier);
  /// Its id, or -1 for a finger that is not down (one that touched before the page listened).
  int Find(long identifier) const;
  /// Frees the finger's id; returns it, or -1 if it was not down.
  int Remove(long identifier);
  /// Forgets every finger (the page lost the focus: their lifts will not arrive).
  void Clear() { fingers_.clear(); }
  bool empty() const { return fingers_.empty(); }

 private:
  struct Finger {
    long identifier;
    int id;
  };
  std::vector<Finger> fingers_;
};

}  // namespace eng
