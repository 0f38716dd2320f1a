/*
 * Turns script text into typed commands, one per line, collecting a message for each bad line
 * instead of stopping at the first. ParseFile loads the text and ParseText cuts it into lines;
 * Tokenize then splits a line into words that remember their place in it, and LineParser picks the
 * grammar by the first word. Problems inside a line travel as LineError up to ParseText, which
 * adds the file and line number. A script is returned only if the call added no errors.
 */
#include "runner/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/DecimalText.h"

namespace orbel {

namespace {

/// A bad line: the message without the file and line, which the caller adds.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Keeps both the cleaned text and the range it came from, because multi-word names, free text and
// messages are cut from the original line, where the spacing is still intact.
struct Token {
  std::string text;     // with quotes removed and escapes applied
  bool quoted = false;  // the whole token was one quoted string
  size_t begin = 0;     // in the line, as written
  size_t end = 0;
};

/// Splits a line at spaces. A double-quoted part keeps its spaces (\" and \\ escape inside it);
/// a `#` at the start of a word ends the line.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#')
      break;
    Token token;
    token.begin = i;
    bool anyUnquoted = false;
    bool anyQuoted = false;
    // A word ends at whitespace outside quotes, so a"b c"d is the single token `ab cd`. The `#`
    // test above runs just at a word's start, which leaves the one in `a#b` as ordinary text.
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
      if (line[i] != '"') {
        token.text += line[i++];
        anyUnquoted = true;
        continue;
      }
      anyQuoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character stays in the text, so "C:\dir" needs no doubling.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
          token.text += line[i++];
        else
          token.text += c;
      }
      if (!closed)
        throw LineError("a quote is not closed");
    }
    token.end = i;
    // An empty pair of quotes still makes a token, quoted and with empty text, so an empty string
    // can be written as a value.
    token.quoted = anyQuoted && !anyUnquoted;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// Drops one leading plus sign first, so "+0.5" is handed on as "0.5".
std::optional<float> ToFloat(std::string_view s) {
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  return eng::ParseDecimalFloat(s);
}

// The whole text must be a number that fits an int: "3x" fails the pointer check and an overflow
// sets the error code. Unlike ToFloat, a leading plus is refused.
std::optional<int> ToInt(std::string_view s) {
  int v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size())
    return std::nullopt;
  return v;
}

// Parses one tokenized line. It keeps a view of the line, so the text must outlive the parser, and
// it needs at least one token because Parse reads the first without a check; ParseText skips blank
// lines before building one.
class LineParser {
 public:
  LineParser(std::string_view line, std::vector<Token> tokens)
      : line_(line), tokens_(std::move(tokens)) {}

  ScriptCommand Parse() {
    ScriptCommand c;
    const std::string& word = tokens_[0].text;
    // Quotes mark text, not commands, so a quoted "press" is refused even though the word itself
    // is known.
    if (tokens_[0].quoted)
      throw LineError(fmt::format("unknown command \"{}\"", word));
    if (word == "press" || word == "release") {
      c.kind = word == "press" ? CommandKind::kPress : CommandKind::kRelease;
      c.name = Word(1, "a button name");
      // The argument of Done is the number of tokens the command uses, its own word included:
      // `press Fire` uses 2, and a third token is an error.
      Done(2);
    } else if (word == "hold") {
      c.kind = CommandKind::kHold;
      c.name = Word(1, "a button name");
      c.frames = Duration(2);
      // Duration accepts 0, and a short enough time in seconds rounds to it, so the lower limit
      // for holds has to be checked here.
      if (c.frames == 0)
        throw LineError("a hold lasts at least one frame");
      Done(3);
    } else if (word == "axis") {
      c.kind = CommandKind::kAxis;
      c.name = Word(1, "an axis name");
      c.value = Number(2, "the axis value");
      Done(3);
    } else if (word == "key") {
      const std::string& action = Word(1, "down, up or tap");
      if (action == "down")
        c.kind = CommandKind::kKeyDown;
      else if (action == "up")
        c.kind = CommandKind::kKeyUp;
      else if (action == "tap")
        c.kind = CommandKind::kKeyTap;
      else
        throw LineError(fmt::format("expected down, up or tap after key, not \"{}\"", action));
      const std::string& keyName = Word(2, "a key name");
      const auto key = eng::KeyFromName(keyName);
      // kNone is the value a command without a key carries, so a name that maps to it is refused
      // like an unknown one.
      if (!key || *key == eng::KeyCode::kNone)
        throw LineError(fmt::format("unknown key \"{}\"", keyName));
      c.key = *key;
      Done(3);
    } else if (word == "touch") {
      const std::string& action = Word(1, "down, move, up or cancel");
      // The finger id is read before the action is judged, so a line lacking both a known action
      // and an id reports the id first.
      c.finger = Finger(2);
      if (action == "down" || action == "move") {
        c.kind = action == "down" ? CommandKind::kTouchDown : CommandKind::kTouchMove;
        c.position = {Number(3, "the x position [pixels]"), Number(4, "the y position [pixels]")};
        Done(5);
      } else if (action == "up" || action == "cancel") {
        c.kind = action == "up" ? CommandKind::kTouchUp : CommandKind::kTouchCancel;
        Done(3);
      } else {
        throw LineError(
            fmt::format("expected down, move, up or cancel after touch, not \"{}\"", action));
      }
    } else if (word == "type") {
      c.kind = CommandKind::kType;
      c.name = Text(1, "the text to type");
    } else if (word == "submit") {
      c.kind = CommandKind::kSubmit;
      Done(1);
    } else if (word == "click" || word == "face" || word == "dump") {
      c.kind = word == "click"  ? CommandKind::kClick
               : word == "face" ? CommandKind::kFace
                                : CommandKind::kDump;
      // Rest takes all the remaining tokens as the name, which is why there is no Done call here.
      c.name = Rest(1, "an object name");
    } else if (word == "place") {
      if (Word(1, "near") != "near")
        throw LineError(fmt::format("expected near after place, not \"{}\"", tokens_[1].text));
      c.kind = CommandKind::kPlaceNear;
      size_t last = tokens_.size();
      // A distance needs a fourth token, after `place`, `near` and a name. In `place near Door
      // 2.5` the 2.5 is the distance, while in `place near 5` the 5 is the name. A name that ends
      // in a number must be quoted, and a last word that is no number stays part of the name.
      if (last > 3 && !tokens_.back().quoted) {
        if (auto d = ToFloat(tokens_.back().text)) {
          if (*d <= 0.0f)
            throw LineError("the distance must be above 0");
          c.distance = *d;
          // Leaves the distance out of the tokens that Rest joins into the name below.
          --last;
        }
      }
      c.name = Rest(2, "an object name", last);
    } else if (word == "wait") {
      c.kind = CommandKind::kWait;
      // Zero frames is accepted for a wait, unlike for a hold.
      c.frames = Duration(1);
      Done(2);
    } else if (word == "expect") {
      c.kind = CommandKind::kExpect;
      c.expect = Expect();
    } else if (word == "log") {
      c.kind = CommandKind::kLog;
      // The text is optional here; a bare `log` gives an empty one.
      c.name = tokens_.size() > 1 ? Text(1, "text") : std::string();
    } else if (word == "quit") {
      c.kind = CommandKind::kQuit;
      Done(1);
    } else {
      throw LineError(fmt::format("unknown command \"{}\"", word));
    }
    return c;
  }

  /// The scene name of a `scene` line.
  std::string SceneName() { return Rest(1, "a scene name"); }

 private:
  // Returns a reference into tokens_, valid as long as the parser lives. `what` completes the
  // message "expected ..." when the line is too short.
  const std::string& Word(size_t i, const char* what) const {
    if (i >= tokens_.size())
      throw LineError(fmt::format("expected {}", what));
    return tokens_[i].text;
  }

  // Reports everything from the first surplus token to the end of the line as written, not just
  // that one token.
  void Done(size_t count) const {
    if (tokens_.size() > count) {
      throw LineError(fmt::format("unexpected \"{}\" at the end of the line",
                                  std::string(Trim(line_.substr(tokens_[count].begin)))));
    }
  }

  float Number(size_t i, const char* what) const {
    const std::string& text = Word(i, what);
    const auto v = ToFloat(text);
    if (!v)
      throw LineError(fmt::format("expected a number for {}, not \"{}\"", what, text));
    return *v;
  }

  // Ids are whole and start at 0, so both "-1" and "1.5" are refused.
  int Finger(size_t i) const {
    const std::string& text = Word(i, "a finger id");
    const auto v = ToInt(text);
    if (!v || *v < 0)
      throw LineError(fmt::format("expected a finger id (0 or more), not \"{}\"", text));
    return *v;
  }

  /// Frames ("30") or seconds ("2.5s") of frames at the script's fixed frame time.
  int Duration(size_t i) const {
    const std::string& text = Word(i, "a duration (frames, or seconds like 2.5s)");
    std::optional<float> frames;
    // The suffix decides the unit. Seconds may have a fraction and are rounded to the nearest
    // frame; without the `s` the text must be a whole number, so "2.5" alone is refused.
    if (!text.empty() && text.back() == 's') {
      if (auto seconds = ToFloat(std::string_view(text).substr(0, text.size() - 1)))
        frames = std::round(*seconds * static_cast<float>(ScriptParser::kFramesPerSecond));
    } else if (auto count = ToInt(text)) {
      frames = static_cast<float>(*count);
    }
    if (!frames) {
      throw LineError(
          fmt::format("expected frames (30) or seconds (2.5s) for the duration, not \"{}\"", text));
    }
    if (*frames < 0.0f)
      throw LineError(fmt::format("the duration \"{}\" is negative", text));
    // This ceiling also keeps the conversion below within the range of int.
    if (*frames > 1.0e8f)
      throw LineError(fmt::format("the duration \"{}\" is too long", text));
    return static_cast<int>(*frames);
  }

  /// Tokens [from, to) as one name: a single quoted token, or the unquoted text as written.
  std::string Rest(size_t from, const char* what, size_t to = std::string::npos) const {
    // The default npos becomes the token count here, so callers without an upper limit get the
    // rest of the line.
    to = std::min(to, tokens_.size());
    if (from >= to)
      throw LineError(fmt::format("expected {}", what));
    if (to - from == 1)
      return tokens_[from].text;
    // With several tokens the name is cut from the line as written, where quote marks would end up
    // inside it, so any quote is refused. Unquoted words keep their exact spacing.
    for (size_t i = from; i < to; ++i) {
      if (tokens_[i].quoted ||
          line_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin).find('"') !=
              std::string_view::npos)
        throw LineError("put the whole name in one pair of quotes");
    }
    return std::string(
        line_.substr(tokens_[from].begin, tokens_[to - 1].end - tokens_[from].begin));
  }

  /// Free text from token `from` on: one quoted token without its quotes, else as written.
  std::string Text(size_t from, const char* what) const {
    if (from >= tokens_.size())
      throw LineError(fmt::format("expected {}", what));
    // A lone token loses its quotes, but with more than one the text is taken as written, quote
    // marks included. The last token's end bounds it, so a trailing comment is left out.
    if (from + 1 == tokens_.size())
      return tokens_[from].text;
    return std::string(line_.substr(tokens_[from].begin, tokens_.back().end - tokens_[from].begin));
  }

  Expectation Expect() const {
    static constexpr std::pair<const char*, CompareOp> kOps[] = {
        {"==", CompareOp::kEqual},     {"!=", CompareOp::kNotEqual},
        {"<=", CompareOp::kLessEqual}, {">=", CompareOp::kGreaterEqual},
        {"<", CompareOp::kLess},       {">", CompareOp::kGreater},
    };
    Expectation e;
    size_t opIndex = 0;
    // Index 0 is the command word, so it can double as "not found yet". The first operator wins,
    // and it must be a token of its own: `a<=b` without spaces is one word and does not match.
    for (size_t i = 1; i < tokens_.size() && opIndex == 0; ++i) {
      // A quoted "<" is part of a name or value, not an operator.
      if (tokens_[i].quoted)
        continue;
      for (const auto& [text, op] : kOps) {
        if (tokens_[i].text == text) {
          opIndex = i;
          e.op = op;
          e.opText = text;
          break;
        }
      }
    }
    if (opIndex == 0)
      throw LineError("expected a comparison: == != < <= > or >=, with spaces around it");
    if (opIndex == 1)
      throw LineError("expected what to check before the comparison");
    if (opIndex + 1 >= tokens_.size())
      throw LineError(fmt::format("expected a value after {}", e.opText));
    // Exactly one token may follow the operator, so a string value with spaces has to be quoted.
    Done(opIndex + 2);

    // Cut from the raw line, because ParseSubject needs the quotes to tell dots inside an object
    // name from the separators. Since at least one token precedes the operator, the result is not
    // empty.
    const std::string_view left =
        Trim(line_.substr(tokens_[1].begin, tokens_[opIndex - 1].end - tokens_[1].begin));
    e.subjectText = std::string(left);
    ParseSubject(left, e);

    const Token& value = tokens_[opIndex + 1];
    e.valueText = std::string(line_.substr(value.begin, value.end - value.begin));
    // Tested first so that quotes force a string: "true", "null" and "5" in quotes are text, not a
    // flag, a null or a number.
    if (value.quoted) {
      e.value.kind = ScriptValue::Kind::kString;
      e.value.text = value.text;
    } else if (value.text == "true" || value.text == "false") {
      e.value.kind = ScriptValue::Kind::kBool;
      e.value.flag = value.text == "true";
    } else if (value.text == "null") {
      e.value.kind = ScriptValue::Kind::kNull;
    } else if (auto number = ToFloat(value.text)) {
      e.value.kind = ScriptValue::Kind::kNumber;
      // The literal goes through float before it is widened, so 0.1 is stored as about
      // 0.10000000149, the same value a float field set to 0.1 would widen to.
      e.value.number = *number;
    } else {
      throw LineError(fmt::format(
          "expected a number, true, false, null or a \"quoted string\", not {}", value.text));
    }
    // The four ordering operators make sense for numbers alone; strings, flags and null can be
    // tested just for equality.
    const bool ordered = e.op != CompareOp::kEqual && e.op != CompareOp::kNotEqual;
    if (ordered && e.value.kind != ScriptValue::Kind::kNumber)
      throw LineError(fmt::format("{} compares numbers only", e.opText));
    // Fields and the clock are exempt from the fixed-kind check below. What a field holds is not
    // known while parsing, so any kind of literal passes for it, whereas the clock is held to
    // numbers by the next check.
    const bool numeric =
        e.subject == Expectation::Subject::kField || e.subject == Expectation::Subject::kTime;
    if (e.subject == Expectation::Subject::kTime && e.value.kind != ScriptValue::Kind::kNumber)
      throw LineError("the clock is compared with a number");
    // The scene takes a string and an active flag takes a boolean; null is refused for both.
    if (!numeric &&
        e.value.kind != (e.subject == Expectation::Subject::kScene ? ScriptValue::Kind::kString
                                                                   : ScriptValue::Kind::kBool)) {
      throw LineError(e.subject == Expectation::Subject::kScene
                          ? "the scene is compared with a \"quoted name\""
                          : "active is compared with true or false");
    }
    if (!numeric && ordered)
      throw LineError(fmt::format("{} compares numbers only", e.opText));
    return e;
  }

  /// `scene`, `OBJECT.active` or `OBJECT.Component.field`, the object optionally quoted.
  static void ParseSubject(std::string_view left, Expectation& e) {
    // Only the bare word selects the scene; `scene.active` goes on and is read as an object named
    // scene.
    if (left == "scene") {
      e.subject = Expectation::Subject::kScene;
      return;
    }
    // This prefix is claimed by the clock before objects are considered. An object called time can
    // still be reached by quoting it, as in "time".active, since the text then starts with a quote
    // mark.
    if (left.starts_with("time.")) {
      e.subject = Expectation::Subject::kTime;
      e.field = std::string(left.substr(5));
      if (e.field != "timeScale" && e.field != "time" && e.field != "unscaledTime" &&
          e.field != "frameCount") {
        throw LineError(fmt::format(
            "expected time.timeScale, time.time, time.unscaledTime or time.frameCount, not {}",
            left));
      }
      return;
    }
    std::string_view rest;
    // The text is raw, so the quotes and escapes are resolved again here by the same rules as in
    // Tokenize.
    if (left.front() == '"') {
      size_t i = 1;
      bool closed = false;
      while (i < left.size()) {
        const char c = left[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < left.size() && (left[i] == '"' || left[i] == '\\'))
          e.object += left[i++];
        else
          e.object += c;
      }
      if (!closed)
        throw LineError("a quote is not closed");
      // What follows the closing quote must start with the separating dot, which is then dropped:
      // "Door 2".active leaves `active`.
      rest = left.substr(i);
      if (rest.empty() || rest.front() != '.')
        throw LineError(fmt::format("expected .Component.field or .active after \"{}\"", e.object));
      rest.remove_prefix(1);
    } else {
      // Unquoted, the first dot ends the object name. Spaces are fine, as in `Front Door.active`,
      // but a name that contains a dot needs quotes.
      const size_t dot = left.find('.');
      if (dot == std::string_view::npos) {
        throw LineError(
            fmt::format("expected OBJECT.Component.field, OBJECT.active or scene, not {}", left));
      }
      e.object = std::string(Trim(left.substr(0, dot)));
      rest = left.substr(dot + 1);
    }
    if (e.object.empty())
      throw LineError("the object name is empty");
    if (rest == "active") {
      e.subject = Expectation::Subject::kActive;
      return;
    }
    // Splits at the first dot only, so later ones stay in the field: `Transform.position.x` gives
    // component `Transform` and field `position.x`, a form FieldDumper::Lookup can step through.
    const size_t dot = rest.find('.');
    // Refuses a missing dot, an empty component name and an empty field name.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) {
      throw LineError(fmt::format("expected Component.field or active after {}, not {}", e.object,
                                  rest.empty() ? std::string_view("nothing") : rest));
    }
    e.subject = Expectation::Subject::kField;
    e.component = std::string(rest.substr(0, dot));
    e.field = std::string(rest.substr(dot + 1));
  }

  // A view, not a copy; in ParseText it points into the script text, which stays alive for the
  // whole loop.
  std::string_view line_;
  std::vector<Token> tokens_;
};

}  // namespace

std::optional<Script> ScriptParser::ParseText(std::string_view text, const std::string& file,
                                              std::vector<std::string>& errors) {
  Script script;
  script.file = file;
  // Some editors start UTF-8 files with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  // The caller's list may already hold messages, so success is judged by whether this call added
  // to it.
  const size_t errorsBefore = errors.size();
  bool anyCommand = false;
  int lineNumber = 0;
  size_t start = 0;
  // The `<=` lets an empty text or an empty last line take one pass; the checks for end ==
  // text.size() then leave the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Files with CRLF line ends would otherwise keep a stray carriage return on each line.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // Catching per line lets one run report the errors of the whole script.
    try {
      std::vector<Token> tokens = Tokenize(line);
      // Blank and comment-only lines produce no command but have already been counted, so line
      // numbers match the file.
      if (tokens.empty()) {
        if (end == text.size())
          break;
        continue;
      }
      LineParser parser(line, tokens);
      if (!tokens[0].quoted && tokens[0].text == "scene") {
        // anyCommand is set after a line succeeds, so a second `scene` is refused too, while an
        // earlier bad line does not add this error on top of its own.
        if (anyCommand)
          throw LineError("scene must be the first command of the script");
        script.scene = parser.SceneName();
      } else {
        ScriptCommand command = parser.Parse();
        command.line = lineNumber;
        script.commands.push_back(std::move(command));
      }
      anyCommand = true;
    } catch (const LineError& e) {
      errors.push_back(fmt::format("{}:{}: {}", file, lineNumber, e.what()));
    }
    if (end == text.size())
      break;
  }
  // A partly parsed script is dropped rather than returned with its bad lines left out.
  if (errors.size() != errorsBefore)
    return std::nullopt;
  return script;
}

std::optional<Script> ScriptParser::ParseFile(const std::string& path,
                                              std::vector<std::string>& errors) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  // Opening a directory as a stream can succeed on some platforms, hence the separate test. The
  // error_code overload keeps that test from throwing.
  if (!in || std::filesystem::is_directory(path, ec)) {
    errors.push_back(fmt::format("{}: cannot open the script file", path));
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which ParseText turns into a script without commands, not
  // an error.
  text << in.rdbuf();
  if (in.bad()) {
    errors.push_back(fmt::format("{}: cannot read the script file", path));
    return std::nullopt;
  }
  return ParseText(text.str(), path, errors);
}

}  // namespace orbel
