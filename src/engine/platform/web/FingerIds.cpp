/*
 * Maps browser touch identifiers to small ids through a list of the fingers now down, searched
 * from the front.
 */
#include "engine/platform/web/FingerIds.h"

#include <algorithm>

namespace eng {

int FingerIds::Add(long identifier) {
  if (const int known = Find(identifier); known >= 0)
    return known;
  // Counts up past held ids: with 0 and 2 taken, the new finger gets 1, filling the gap.
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({identifier, id});
  return id;
}

int FingerIds::Find(long identifier) const {
  for (const Finger& f : fingers_) {
    if (f.identifier == identifier)
      return f.id;
  }
  return -1;
}

int FingerIds::Remove(long identifier) {
  const int id = Find(identifier);
  if (id >= 0)
    std::erase_if(fingers_, [identifier](const Finger& f) { return f.identifier == identifier; });
  return id;
}

}  // namespace eng
