#include "engine/render/TextLayout.h"

#include <algorithm>

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

bool IsLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r';
}

bool IsGap(char32_t c) {
  return c == U' ' || c == U'\t' || IsLineBreak(c);
}

/// The code point of one character's bytes, U+FFFD when they are not proper UTF-8.
char32_t DecodeCharacter(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  int length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest code point of this length: longer forms are refused
  if (lead < 0x80) {
    return bytes.size() == 1 ? lead : kReplacement;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    least = 0x10000;
  } else {
    return kReplacement;
  }
  if (static_cast<int>(bytes.size()) != length)
    return kReplacement;
  for (int i = 1; i < length; ++i)
    value = value << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return kReplacement;
  return value;
}

}  // namespace

std::size_t TextLayout::PrefixBytes(std::string_view text, int codePoints) {
  std::size_t i = 0;
  int seen = 0;
  while (i < text.size()) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
      if (seen == codePoints)
        return i;
      ++seen;
    }
    ++i;
  }
  return text.size();
}

std::u32string TextLayout::Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // Bytes before the first lead byte belong to no character, as `PrefixBytes` counts.
  while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i])))
    ++i;
  while (i < text.size()) {
    std::size_t n = 1;
    while (i + n < text.size() && IsContinuation(static_cast<unsigned char>(text[i + n])))
      ++n;
    out.push_back(DecodeCharacter(text.substr(i, n)));
    i += n;
  }
  return out;
}

TextLayout::Block TextLayout::Lay(const std::u32string& text, int wrapWidth, TextLineAlign align,
                                  const Measure& measure) {
  Block block;
  std::size_t at = 0;
  const std::size_t size = text.size();
  do {
    Line line;
    line.begin = at;
    // How many characters fit: widths grow with every character, so halving finds it.
    std::size_t fit = size - at;
    if (wrapWidth > 0 && measure(at, size) > wrapWidth) {
      std::size_t low = 1;  // a line holds one character even when that is too wide
      std::size_t high = size - at;
      while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (measure(at, at + mid) <= wrapWidth)
          low = mid;
        else
          high = mid - 1;
      }
      fit = low;
    }
    // Walk the characters that fit: a line break ends the line there, else the last gap does.
    std::size_t afterGap = 0;  // 0: no gap seen
    std::size_t next = at + fit;
    bool broke = false;
    for (std::size_t i = at; i < at + fit; ++i) {
      if (wrapWidth > 0 ? IsGap(text[i]) : IsLineBreak(text[i]))
        afterGap = i + 1;
      if (IsLineBreak(text[i])) {
        line.end = i;
        // "\r\n" is one line break.
        next = text[i] == U'\r' && i + 1 < size && text[i + 1] == U'\n' ? i + 2 : i + 1;
        broke = true;
        break;
      }
    }
    if (!broke) {
      if (afterGap != 0 && next < size)
        next = afterGap;
      line.end = next;
    }
    line.width = line.end > line.begin ? measure(line.begin, line.end) : 0;
    block.lines.push_back(line);
    at = next;
  } while (at < size);

  int widest = 0;
  for (const Line& line : block.lines)
    widest = std::max(widest, line.width);
  block.width = std::max(1, wrapWidth > 0 && block.lines.size() > 1 ? wrapWidth : widest);
  for (Line& line : block.lines) {
    const int room = block.width - line.width;
    line.x = align == TextLineAlign::kCenter  ? (room + 1) / 2
             : align == TextLineAlign::kRight ? room
                                              : 0;
  }
  return block;
}

}  // namespace eng
