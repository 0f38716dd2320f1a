#pragma once
namespace eng {
// Placeholder: filled in with the services.
class Random {
 public:
  explicit Random(unsigned) {}
};
}  // namespace eng
