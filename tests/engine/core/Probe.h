/*
 * Provides a component that appends "label.Callback" to a journal shared between probes, so a test
 * can compare the exact order of calls over several objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng::test {

/// Records every callback it gets, tagged with its label, into a shared journal.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  // Set to false, it mutes the three per-frame callbacks; Start and the others are still noted.
  bool recordUpdates = true;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordUpdates)
      Note("FixedUpdate");
  }
  void Update() override {
    if (recordUpdates)
      Note("Update");
  }
  void LateUpdate() override {
    if (recordUpdates)
      Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_.push_back(label_ + "." + what); }

  // A reference, so all probes given the same vector write into one sequence.
  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace eng::test
