/*
 * Turns faults into text lines and keeps them up to a cap while counting every one; Take hands the
 * lines over and leaves the collector ready for reuse.
 */
#include "scenes/MapErrors.h"

#include "scenes/SchoolMap.h"

namespace orbel::map {

void MapErrors::Add(std::string_view message) {
  Push(file_ + ": " + std::string(message));
}

void MapErrors::AddAt(std::size_t line, std::size_t column, std::string_view message) {
  Push(file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
       std::string(message));
}

void MapErrors::Add(const MapObject& object, std::string_view message) {
  Push(file_ + ": " + object.Describe() + ": " + std::string(message));
}

std::vector<std::string> MapErrors::Take() {
  // With 60 faults 50 lines are held; cutting them to 49 makes room for the closing line, which
  // reports 60 - 49 = 11 more.
  if (count_ > kMaxLines) {
    lines_.resize(kMaxLines - 1);
    lines_.push_back(file_ + ": and " + std::to_string(count_ - lines_.size()) + " more faults");
  }
  count_ = 0;
  std::vector<std::string> lines = std::move(lines_);
  // A moved-from vector is not guaranteed to be empty.
  lines_.clear();
  return lines;
}

void MapErrors::Push(std::string line) {
  ++count_;
  if (lines_.size() < kMaxLines)
    lines_.push_back(std::move(line));
}

}  // namespace orbel::map
