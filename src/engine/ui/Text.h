#pragma once

#include <string>

#include "engine/core/Inspect.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// Where text sits in its rectangle.
enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

enum class FontStyle { kNormal, kBold, kItalic, kBoldAndItalic };

/// A text label. Long lines wrap at the rectangle's width; `color` is the text colour.
class Text : public Graphic, public Inspectable {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  /// Lists `text` and `fontSize`, so scripts can read what a label shows.
  void Inspect(FieldSink& sink) const override {
    sink.Field("text", text);
    sink.Field("fontSize", fontSize);
  }

  /// UTF-8; "\n" starts a new line.
  std::string text;
  /// [canvas units] height of a line of text.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  FontStyle fontStyle = FontStyle::kNormal;
  /// Font family the renderer looks up, e.g. "DejaVuSans".
  std::string font = "DejaVuSans";
  /// [lines of text] spacing factor between lines.
  float lineSpacing = 1.0f;
};

}  // namespace eng
