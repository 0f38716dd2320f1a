#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;
class Text;

enum class InputContentType {
  kStandard,
  /// Digits with an optional leading minus sign.
  kIntegerNumber,
  /// Digits, one decimal point and an optional leading minus sign.
  kDecimalNumber,
};

/// A one-line text entry. A click focuses it; while focused, the event system's `TypeText`,
/// `Backspace` and `SubmitKey` edit it. Focus ends with Enter (`onSubmit`, then `onEndEdit`),
/// with a press elsewhere or with `DeactivateInputField` (`onEndEdit`).
class InputField : public Selectable, public IPointerClickHandler {
 public:
  /// [characters] 0 means no limit.
  int characterLimit = 0;
  InputContentType contentType = InputContentType::kStandard;
  /// Shows the text; may be null.
  Ref<Text> textComponent;
  /// Shown (enabled) only while the text is empty; may be null.
  Ref<Graphic> placeholder;
  /// Called with the text after each change.
  UiEvent<const std::string&> onValueChanged;
  /// Called with the text when editing ends, whatever ended it.
  UiEvent<const std::string&> onEndEdit;
  /// Called with the text when Enter is pressed.
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  /// Replaces the text (cut to `characterLimit`), moves the caret to its end, calls
  /// `onValueChanged` if it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const;
  /// [characters] where typed text goes, 0 is before the first character.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  /// Takes the keyboard focus (from any other field) and puts the caret at the end.
  void ActivateInputField();
  /// Gives the focus back and calls `onEndEdit`; nothing if not focused.
  void DeactivateInputField();

  // Keyboard entry, routed here by the event system while focused.
  /// Inserts UTF-8 text at the caret; characters the content type refuses, control characters
  /// and those beyond the limit are dropped.
  void TypeText(std::string_view utf8);
  /// Deletes the character before the caret.
  void Backspace();
  /// Enter: `onSubmit`, then editing ends.
  void Submit();

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void ShowText();

  std::string text_;
  int caret_ = 0;  // in code points
};

}  // namespace eng
