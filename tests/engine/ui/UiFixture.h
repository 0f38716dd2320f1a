/*
 * Supplies a test engine with one canvas, a component that writes down the pointer events it
 * receives, and helpers that build boxes and feed pointers. A test builds boxes, attaches
 * recorders with Record, and calls Frame or its shorthands; the engine routes the samples, and the
 * recorders append lines to the journal the fixture owns. As they share that journal, it shows the
 * order of events across objects as well as on one.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::test {

constexpr float kFrame = 1.0f / 60.0f;

/// Records every pointer event it gets as "<name>.<Event>" in a shared journal.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  Recorder(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}

  bool useThreshold = true;
  std::vector<glm::vec2> dragDeltas;
  std::vector<glm::vec2> dragPositions;
  // Event data as it stood at the latest call, copied so that tests can read it after the frame.
  PointerEventData last;

  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override {
    dragDeltas.push_back(e.delta);
    dragPositions.push_back(e.position);
    Note("Drag", e);
  }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
  bool UseDragThreshold() const override { return useThreshold; }

 protected:
  void Update() override { journal_.push_back(name_ + ".Update"); }

 private:
  void Note(const char* what, PointerEventData& e) {
    last = e;
    journal_.push_back(name_ + "." + what);
  }

  // Refers to the fixture's vector, which must therefore be alive whenever a recorder is called.
  std::vector<std::string>& journal_;
  std::string name_;
};

/// An engine with one canvas at 1280 x 720 (scale factor 1) and helpers to build boxes and feed
/// pointers.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : canvas(MakeCanvas("Canvas", 0)) {}

  GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject& o = engine.CreateObject(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<RectTransform>();
    return o;
  }

  /// A child rectangle placed by its lower-left corner in the parent's units.
  GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 corner, glm::vec2 size,
                  bool withImage = true) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetParent(&parent.transform());
    auto& r = o.AddComponent<RectTransform>();
    // With both anchors and the pivot at the lower-left corner, anchoredPosition is the box's
    // corner itself and sizeDelta its full size.
    r.anchorMin = r.anchorMax = glm::vec2(0.0f);
    r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    // Without an image the box has no graphic to hit until the caller adds one.
    if (withImage)
      o.AddComponent<Image>();
    return o;
  }

  Recorder& Record(GameObject& o) { return o.AddComponent<Recorder>(journal, o.name()); }

  /// Runs one frame with these pointer events.
  void Frame(std::vector<PointerSample> samples = {}) {
    // Samples go in before the frame runs, since it is RunFrame that delivers them.
    engine.ui().SubmitPointers(std::move(samples));
    engine.RunFrame(kFrame);
  }
  void Down(glm::vec2 p, int id = 0) { Frame({{id, p, PointerPhase::kDown}}); }
  void MoveTo(glm::vec2 p, int id = 0) { Frame({{id, p, PointerPhase::kMove}}); }
  void Up(glm::vec2 p, int id = 0) { Frame({{id, p, PointerPhase::kUp}}); }
  void Tap(glm::vec2 p, int id = 0) {
    Frame({{id, p, PointerPhase::kDown}, {id, p, PointerPhase::kUp}});
  }

  /// The journal without the per-frame Update lines.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& line : journal) {
      // Goes by text, so an object whose name contains ".Update" would vanish from the list too.
      if (line.find(".Update") == std::string::npos)
        out.push_back(line);
    }
    return out;
  }

  // Declared first because the constructor initialises canvas by calling MakeCanvas, which needs a
  // live engine. The journal is built after both, so nothing in MakeCanvas may write to it.
  Engine engine;
  GameObject& canvas;
  std::vector<std::string> journal;
};

}  // namespace eng::test
