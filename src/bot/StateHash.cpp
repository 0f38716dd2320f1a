/*
 * Reduces the running game to a short hash, or to readable text, from one shared walk over its
 * state. Visit pushes the fields in a fixed order into a sink: Digest mixes their bytes into a
 * number, Lines writes them out. Both sinks offer the same Text and Value calls, so a field added
 * to Visit reaches the hash and the dump alike.
 */
#include "bot/StateHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GameControllerScript.h"
#include "player/PlayerScript.h"

namespace orbel {

namespace {

/// FNV-1a, fed field by field.
class Digest {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      // The XOR comes before the multiplication, as FNV-1a requires; swapping them gives a
      // different hash.
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& value) {
    Bytes(&value, sizeof value);
  }
  void Text(std::string_view text) {
    // The length goes in first, so that "ab" then "c" does not feed the same bytes as "a" then
    // "bc".
    Value(text.size());
    Bytes(text.data(), text.size());
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace

namespace {

/// Writes the same fields as text, for `Dump`.
class Lines {
 public:
  template <class T>
  void Value(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
      char buffer[64];
      // Hex floats lose no bits, so two values that differ slightly still print differently.
      std::snprintf(buffer, sizeof buffer, " %a", static_cast<double>(value));
      text_ += buffer;
    } else {
      text_ += ' ' + std::to_string(value);
    }
  }
  void Text(std::string_view text) {
    // Each text opens a new line and the values after it follow on that line.
    text_ += '\n';
    text_ += text;
  }
  std::string text() const { return text_ + '\n'; }

 private:
  std::string text_;
};

template <class Sink>
void Visit(eng::Engine& engine, Sink& d) {
  eng::Scene& scene = engine.activeScene();
  d.Text(scene.name());
  d.Value(engine.time().frameCount());
  d.Value(engine.time().time());
  for (const auto& object : scene.objects()) {
    d.Text(object->name());
    d.Value(object->activeSelf());
    const glm::vec3 p = object->transform().position();
    const glm::quat q = object->transform().rotation();
    d.Value(p.x);
    d.Value(p.y);
    d.Value(p.z);
    d.Value(q.w);
    d.Value(q.x);
    d.Value(q.y);
    d.Value(q.z);
  }
  // Without a game controller the whole school section is left out, label included.
  if (const auto* gc = engine.FindComponent<GameControllerScript>(true)) {
    d.Text("school");
    d.Value(gc->notebooks);
    d.Value(gc->exitsReached);
    d.Value(gc->spoopMode);
    d.Value(gc->finaleMode);
    d.Value(gc->itemSelected);
    for (const int item : gc->item)
      d.Value(item);
    if (gc->player) {
      d.Value(gc->player->stamina);
      d.Value(gc->player->gameOver);
    }
  }
  d.Text("random");
  d.Value(engine.random().StateDigest());
}

}  // namespace

std::string StateHash::Dump(eng::Engine& engine) {
  Lines lines;
  Visit(engine, lines);
  return lines.text();
}

std::string StateHash::Of(eng::Engine& engine) {
  Digest d;
  Visit(engine, d);
  // Sixteen digits and the terminating zero; small values are padded, so 0x2a ends in 2a after
  // fourteen zeros.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(d.value()));
  return text;
}

}  // namespace orbel
