#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

/// Builds the objects of a scene; there is no editor, so a scene is code (plus data it reads).
using SceneBuilder = std::function<void(Scene&)>;

/// The scene list: builders by name and build index, and the request to load one. Loads are
/// applied by the engine at the end of the frame, so the rest of the frame still runs.
class SceneManager {
 public:
  /// Adds a scene to the list; its build index is its position. Returns that index.
  int Register(std::string name, SceneBuilder builder);

  int sceneCount() const { return static_cast<int>(entries_.size()); }
  /// Build index of a registered name, or -1.
  int IndexOf(std::string_view name) const;
  const std::string* NameOf(int buildIndex) const;
  const SceneBuilder* BuilderOf(int buildIndex) const;

  /// Requests a load by name; an unknown name is refused with an error in the log.
  bool LoadScene(std::string_view name);
  /// Requests a load by build index; an index outside the list is refused with an error.
  bool LoadScene(int buildIndex);

  /// The pending request, cleared by the engine when it applies it.
  std::optional<int> TakePendingLoad();
  bool loadPending() const { return pending_.has_value(); }

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<Entry> entries_;
  std::optional<int> pending_;
};

}  // namespace eng
