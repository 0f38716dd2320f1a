/*
 * Turns the query of a page's address into a checked LaunchQuery. Parse cuts the text at '&',
 * splits each piece at its first '=', decodes both halves and then sorts by name. Faults are
 * gathered rather than ending the loop, so one pass reports them all. Decoding follows splitting,
 * so an escaped '&' or '=' stays part of its name or value.
 */
#include "app/LaunchQuery.h"

#include <charconv>
#include <limits>
#include <set>

namespace orbel {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  // Zero is a valid digit, so failure needs a negative value, which Decode tests for.
  return -1;
}

/// A query component with its %-escapes and '+' decoded, or nullopt for a broken escape.
std::optional<std::string> Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // The bounds tests make an escape cut off by the end count as broken: in "a%4" the low digit
      // lies past the end and becomes -1.
      const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0)
        return std::nullopt;
      // "%41" gives 4 * 16 + 1 = 65, which is 'A'. Each escape makes one byte, so a UTF-8 letter
      // may take several in a row.
      out += static_cast<char>(high * 16 + low);
      // Lands on the second digit; the loop's own ++i then steps past it.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

/// The value as shown back in a message: quoted, and cut short when long.
std::string Shown(std::string_view value) {
  constexpr size_t kLongest = 40;
  std::string shown(value.substr(0, kLongest));
  for (char& c : shown) {
    // A line break in the value would split the message, which must stay on one line. The cast
    // keeps bytes above 0x7F from comparing as negative where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = '?';
  }
  return "'" + shown + (value.size() > kLongest ? "...'" : "'");
}

}  // namespace

std::optional<LaunchQuery> LaunchQuery::Parse(std::string_view search, std::string* error) {
  LaunchQuery query;
  std::vector<std::string> faults;
  std::set<std::string, std::less<>> seen;
  if (search.starts_with('?'))
    search.remove_prefix(1);

  while (!search.empty()) {
    const size_t end = search.find('&');
    const std::string_view pair = search.substr(0, end);
    // The last piece must empty `search` explicitly: npos + 1 wraps to 0, and substr(0) would give
    // the same text again without end.
    search = end == std::string_view::npos ? std::string_view() : search.substr(end + 1);
    if (pair.empty())
      continue;  // "a=1&&b=2", or a trailing '&'
    const size_t equals = pair.find('=');
    const std::optional<std::string> name = Decode(pair.substr(0, equals));
    const std::optional<std::string> value =
        Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    if (!name || !value) {
      faults.push_back("the address has a broken %-escape in " + Shown(pair));
      continue;
    }
    // Tested before the duplicate check, so a foreign name may repeat and is listed each time.
    if (*name != "seed" && *name != "scene" && *name != "log") {
      query.ignored.push_back(*name);
      continue;
    }
    // The name is marked before its value is checked, so a second "seed" is a fault even when the
    // first one was bad.
    if (!seen.insert(*name).second) {
      faults.push_back("the address gives '" + *name + "' twice");
      continue;
    }
    if (*name == "seed") {
      unsigned long long seed = 0;
      const char* first = value->data();
      const char* last = first + value->size();
      const auto [ptr, ec] = std::from_chars(first, last, seed);
      // from_chars stops quietly at the first odd character, as at the 'x' of "12x", so `ptr` must
      // have reached the end. The limit matters because the parse uses a wider type: with a 32-bit
      // unsigned, 4294967296 would become 0 in the cast below.
      if (value->empty() || ec != std::errc() || ptr != last ||
          seed > std::numeric_limits<unsigned>::max()) {
        faults.push_back("the address asks for seed " + Shown(*value) +
                         ": expected a whole number from 0 to " +
                         std::to_string(std::numeric_limits<unsigned>::max()));
        continue;
      }
      query.seed = static_cast<unsigned>(seed);
    } else if (*name == "scene") {
      if (value->empty()) {
        faults.push_back(
            "the address asks for an empty scene name: leave 'scene' out to start "
            "at the beginning");
        continue;
      }
      query.scene = *value;
    } else {
      const std::optional<eng::log::Level> level = eng::log::LevelNamed(*value);
      if (!level) {
        faults.push_back("the address asks for log level " + Shown(*value) +
                         ": expected info, warning, error or off");
        continue;
      }
      query.logLevel = *level;
    }
  }

  if (!faults.empty()) {
    if (error != nullptr) {
      error->clear();
      for (const std::string& fault : faults)
        *error += (error->empty() ? "" : "\n") + fault;
    }
    return std::nullopt;
  }
  return query;
}

}  // namespace orbel
