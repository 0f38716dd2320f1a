#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbel::map {

struct MapObject;

/// The faults found in one map file, each a line that starts with the file's name. A broken map
/// can fault on every object, so only the first lines are kept, and a last one counts the rest.
class MapErrors {
 public:
  /// Lines kept, the count of the others included.
  static constexpr std::size_t kMaxLines = 50;

  explicit MapErrors(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  bool empty() const { return count_ == 0; }

  /// A fault of the file as a whole: `school.tmj: message`.
  void Add(std::string_view message);
  /// A fault at a place in the text, [1-based]: `school.tmj:12:5: message`.
  void AddAt(std::size_t line, std::size_t column, std::string_view message);
  /// A fault of one object: `school.tmj: object 12 "" (Notebook): message`.
  void Add(const MapObject& object, std::string_view message);

  /// The lines, in the order found; empties the collector.
  std::vector<std::string> Take();

 private:
  void Push(std::string line);

  std::string file_;
  std::vector<std::string> lines_;
  std::size_t count_ = 0;
};

}  // namespace orbel::map
