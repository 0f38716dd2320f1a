/*
 * Turns the text of a map file into a checked `SchoolMap`, or into a list of faults and no map at
 * all. Control runs one way: the file's bytes, the JSON document, the reader's draft, the checker,
 * and each stage starts only when the one before gave a result. All stages of a parse write to the
 * same `MapErrors`, and a single entry there is enough to withhold the map. The rest answers
 * questions about a loaded map: typed property reads, lookups among its objects, and the
 * directions and name lists its strings stand for.
 */
#include "scenes/SchoolMap.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenes/MapChecker.h"
#include "scenes/MapErrors.h"
#include "scenes/MapReader.h"

namespace orbel::map {

namespace {

using nlohmann::json;

/// [bytes] a school is a few hundred kilobytes; a file this large is not one, and reading it
/// whole would only stall the game.
constexpr std::uintmax_t kMaxFileSize = 32u << 20;

// Null means either that the property is missing or that it holds another type. `std::get_if`
// converts nothing, so an int property asked for as a float is not found.
template <typename T>
const T* Find(const Properties& properties, std::string_view property) {
  const auto it = properties.find(property);
  return it == properties.end() ? nullptr : std::get_if<T>(&it->second);
}

// With asserts compiled out, a wrong name or type yields `T{}` (0, 0.0f or false) and the caller
// can't tell it from a stored zero.
template <typename T>
T Read(const Properties& properties, std::string_view property) {
  const T* value = Find<T>(properties, property);
  assert(value != nullptr && "the object's type has no such property, or not of this type");
  return value != nullptr ? *value : T{};
}

// ---------------------------------------------------------------------------------------------
// Reading the file.

std::optional<std::string> ReadFile(const std::string& path, MapErrors& errors) {
  namespace fs = std::filesystem;
  // Asked before opening: opening a FIFO would wait for a writer forever.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Tested before `error`, since a missing file may set that too and would then get the vaguer
  // message.
  if (status.type() == fs::file_type::not_found) {
    errors.Add("no such file");
    return std::nullopt;
  }
  if (error) {
    errors.Add("cannot be read: " + error.message());
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    errors.Add("is a folder, not a map file");
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    errors.Add("is not a regular file");
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) {
    errors.Add("cannot be read: " + error.message());
    return std::nullopt;
  }
  // Refuses an oversized file before any of it is read; exactly 32 MiB still passes.
  if (size > kMaxFileSize) {
    errors.Add("is " + std::to_string(size) + " bytes, more than a map may be (32 MiB)");
    return std::nullopt;
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.Add(std::string("cannot be opened: ") + std::strerror(errno));
    return std::nullopt;
  }
  // Read to the end rather than to the size asked before: the file may have grown since.
  std::string text;
  char chunk[1 << 16];
  // The last chunk is usually short: `read` then fails, yet `gcount` is above 0 and those bytes
  // must still be appended. The pass after it gets 0 bytes and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileSize) {
      errors.Add("is more than a map may be (32 MiB)");
      return std::nullopt;
    }
  }
  // Only `bad` tells of a real read fault here, because reaching the end normally sets the eof and
  // fail bits as well.
  if (in.bad()) {
    errors.Add("cannot be read");
    return std::nullopt;
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Parsing the JSON.

/// nlohmann's message without its "[json.exception...]" and "parse error at line..." lead: the
/// place is given in the compiler's form instead.
std::string Reason(const json::exception& fault) {
  std::string_view text = fault.what();
  if (const std::size_t bracket = text.find("] "); bracket != text.npos)
    text.remove_prefix(bracket + 2);
  if (text.starts_with("parse error")) {
    if (const std::size_t colon = text.find(": "); colon != text.npos)
      text.remove_prefix(colon + 2);
  }
  constexpr std::size_t kLongest = 200;
  std::string reason(text.substr(0, kLongest));
  if (text.size() > kLongest)
    reason += "...";
  return reason;
}

/// Reports a fault at byte `offset` of the text as its line and column [1-based].
void AddAtOffset(std::string_view text, std::size_t offset, std::string_view message,
                 MapErrors& errors) {
  // Clamped so that a fault at the very end of the text still has a place. For the text "{\n  x"
  // and offset 4, one newline lies before, at index 1, so the line is 1 + 1 = 2 and the column 4 -
  // 1 = 3. Columns count bytes, not characters.
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t column = lineStart == before.npos ? offset + 1 : offset - lineStart;
  errors.AddAt(line, column, message);
}

/// A parse that builds nothing, to learn where the first fault lies: the parser that builds the
/// document throws a number too large for a double without saying where it is.
class FaultFinder : public nlohmann::json_sax<json> {
 public:
  // 0-based byte offset of the fault; it means something only after the parse has returned false.
  std::size_t offset = 0;
  std::string reason;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& fault) override {
    // The position counts the characters read, the one the parser stopped on last.
    offset = position > 0 ? position - 1 : 0;
    reason = Reason(fault);
    return false;
  }
};

// The text is parsed a second time only after the first parse has thrown, so a good map pays for
// one pass. If the second pass finds no fault there is no offset to give, and the message goes out
// without a line and column.
std::optional<json> ParseJson(std::string_view text, MapErrors& errors) {
  try {
    return json::parse(text);
  } catch (const json::exception& fault) {
    FaultFinder finder;
    if (!json::sax_parse(text, &finder))
      AddAtOffset(text, finder.offset, "bad JSON: " + finder.reason, errors);
    else
      errors.Add("bad JSON: " + Reason(fault));
  }
  return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MapObject, SchoolMap, MapResult.

float MapObject::Float(std::string_view property) const {
  return Read<float>(properties, property);
}

int MapObject::Int(std::string_view property) const {
  return Read<int>(properties, property);
}

bool MapObject::Bool(std::string_view property) const {
  return Read<bool>(properties, property);
}

// Returns a reference into `properties`, good only as long as this object keeps that property. The
// fallback is static so that its reference outlives the call.
const std::string& MapObject::String(std::string_view property) const {
  static const std::string kNone;
  const std::string* value = Find<std::string>(properties, property);
  assert(value != nullptr && "the object's type has no such string property");
  return value != nullptr ? *value : kNone;
}

// A reference is stored as a plain int, so this can't tell it from an ordinary number;
// `SchoolMap::FindById` turns it into the object.
int MapObject::ObjectId(std::string_view property) const {
  return Read<int>(properties, property);
}

std::string MapObject::Describe() const {
  return "object " + std::to_string(id) + " \"" + name + "\" (" + type + ")";
}

// The `y` of these vectors is the world's z. With position (10, 4) and size (4, 2) the rectangle
// spans x 8 to 12 and z 3 to 5. A point has size 0 and so contains just its own position.
bool MapObject::Contains(glm::vec2 world) const {
  const glm::vec2 half = size * 0.5f;
  return world.x >= position.x - half.x && world.x <= position.x + half.x &&
         world.y >= position.y - half.y && world.y <= position.y + half.y;
}

float SchoolMap::Float(std::string_view property) const {
  return Read<float>(properties, property);
}

// Keeps the order of `objects`. The pointers lead into that vector, so they must not outlive it or
// be used after it has grown or been reordered.
std::vector<const MapObject*> SchoolMap::OfType(std::string_view type) const {
  std::vector<const MapObject*> found;
  for (const MapObject& object : objects) {
    if (object.type == type)
      found.push_back(&object);
  }
  return found;
}

// A linear search giving the first match, or null when no object has the id; the pointer is bound
// to `objects` as in `OfType`.
const MapObject* SchoolMap::FindById(int id) const {
  for (const MapObject& object : objects) {
    if (object.id == id)
      return &object;
  }
  return nullptr;
}

std::string MapResult::Message() const {
  std::string message;
  for (const std::string& error : errors)
    message += (message.empty() ? "" : "\n") + error;
  return message;
}

// ---------------------------------------------------------------------------------------------
// Loading.

MapResult LoadMap(const std::string& path) {
  // This list receives only the faults of reading the file; `ParseMap` starts its own under the
  // same name.
  MapErrors errors(path);
  if (std::optional<std::string> text = ReadFile(path, errors))
    return ParseMap(*text, path);
  return {std::nullopt, errors.Take()};
}

MapResult ParseMap(std::string_view text, const std::string& file) {
  MapErrors errors(file);
  try {
    if (std::optional<json> root = ParseJson(text, errors)) {
      if (std::optional<MapDraft> draft = MapReader(*root, errors).Read()) {
        MapChecker(*draft, errors).Check();
        // The list holds the reader's faults as well as the checker's, so a draft is accepted only
        // if neither added one.
        if (errors.empty()) {
          draft->map.file = file;
          return {std::move(draft->map), {}};
        }
      }
    }
  } catch (const json::exception& fault) {
    // The reader checks each value's kind before it reads it; this catches a check it lacks,
    // so that a bad map is reported instead of ending the game.
    errors.Add("unreadable map: " + Reason(fault));
  }
  return {std::nullopt, errors.Take()};
}

// Empty entries between commas are kept: "Ann ,, Bob" gives "Ann", "" and "Bob", and "Ann," gives
// "Ann" and "". Only spaces are trimmed, not tabs.
std::vector<std::string> CharacterList(std::string_view characters) {
  constexpr std::string_view kSpace = " ";
  std::vector<std::string> names;
  if (characters.find_first_not_of(kSpace) == characters.npos)
    return names;
  while (true) {
    const std::size_t comma = characters.find(',');
    std::string_view name = characters.substr(0, comma);
    const std::size_t first = name.find_first_not_of(kSpace);
    name = first == name.npos ? std::string_view() : name.substr(first);
    // For an empty name `find_last_not_of` gives npos, and npos + 1 wraps to 0, so the result
    // stays empty.
    name = name.substr(0, name.find_last_not_of(kSpace) + 1);
    names.emplace_back(name);
    if (comma == characters.npos)
      return names;
    characters.remove_prefix(comma + 1);
  }
}

// The match is exact and case-sensitive: "East" falls through to +Z just as "north" does.
glm::vec3 DirectionVector(std::string_view direction) {
  if (direction == "east")
    return {1.0f, 0.0f, 0.0f};
  if (direction == "south")
    return {0.0f, 0.0f, -1.0f};
  if (direction == "west")
    return {-1.0f, 0.0f, 0.0f};
  return {0.0f, 0.0f, 1.0f};
}

// Sine on x and cosine on z make the angle grow clockwise from north, seen from above: 0 gives (0,
// 0, 1), and 90 gives (1, 0, 0) but for a tiny rounding error in z.
glm::vec3 HeadingVector(float degrees) {
  const float radians = glm::radians(degrees);
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

}  // namespace orbel::map
