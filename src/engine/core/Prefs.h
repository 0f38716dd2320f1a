#pragma once
namespace eng {
class Storage;
// Placeholder: filled in with the services.
class Prefs {
 public:
  explicit Prefs(Storage&) {}
};
}  // namespace eng
