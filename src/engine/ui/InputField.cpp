#include "engine/ui/InputField.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The text split into code points (each a run of UTF-8 bytes); a broken sequence keeps its
// bytes as single characters rather than losing them.
std::vector<std::string_view> SplitCharacters(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t n = 1;
    while (i + n < s.size() && IsContinuation(static_cast<unsigned char>(s[i + n])))
      ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Byte offset of the character at `index` (the end for index == count).
size_t ByteOffset(std::string_view s, int index) {
  size_t i = 0;
  for (int k = 0; k < index && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
      ++i;
  }
  return i;
}

int CharacterCount(std::string_view s) {
  return static_cast<int>(SplitCharacters(s).size());
}

}  // namespace

bool InputField::isFocused() const {
  return engine().ui().focusedInputField() == this;
}

void InputField::SetText(std::string text) {
  const std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  if (text_ != before)
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  if (characterLimit > 0 && CharacterCount(text) > characterLimit) {
    text.resize(ByteOffset(text, characterLimit));
  }
  text_ = std::move(text);
  caret_ = CharacterCount(text_);
  ShowText();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, CharacterCount(text_));
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || isFocused())
    return;
  if (InputField* other = engine().ui().focusedInputField())
    other->DeactivateInputField();
  engine().ui().SetFocusedInputField(this);
  caret_ = CharacterCount(text_);
}

void InputField::DeactivateInputField() {
  if (!isFocused())
    return;
  engine().ui().SetFocusedInputField(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::TypeText(std::string_view utf8) {
  const std::string before = text_;
  for (std::string_view ch : SplitCharacters(utf8)) {
    const auto first = static_cast<unsigned char>(ch[0]);
    if (first < 0x20 || first == 0x7F)
      continue;  // one line: Enter and Backspace are keys
    if (characterLimit > 0 && CharacterCount(text_) >= characterLimit)
      break;
    // Numbers: a minus sign only in front, one decimal point, and nothing before the sign.
    if (contentType != InputContentType::kStandard) {
      const bool startsWithMinus = !text_.empty() && text_[0] == '-';
      if (caret_ == 0 && startsWithMinus)
        continue;
      const bool digit = first >= '0' && first <= '9';
      const bool minus = first == '-' && caret_ == 0;
      const bool point = first == '.' && contentType == InputContentType::kDecimalNumber &&
                         text_.find('.') == std::string::npos;
      if (!digit && !minus && !point)
        continue;
    }
    text_.insert(ByteOffset(text_, caret_), ch);
    ++caret_;
  }
  if (text_ != before) {
    ShowText();
    onValueChanged.Invoke(text_);
  }
}

void InputField::Backspace() {
  if (caret_ <= 0)
    return;
  const size_t from = ByteOffset(text_, caret_ - 1);
  const size_t to = ByteOffset(text_, caret_);
  text_.erase(from, to - from);
  --caret_;
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::Submit() {
  if (!isFocused())
    return;
  const std::string submitted = text_;
  onSubmit.Invoke(submitted);
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) {
  ActivateInputField();
}

void InputField::Start() {
  ShowText();
}

// A field that goes inactive loses the focus quietly: no game code runs from inside a
// deactivation.
void InputField::OnDisable() {
  Selectable::OnDisable();
  if (isFocused())
    engine().ui().SetFocusedInputField(nullptr);
}

void InputField::ShowText() {
  if (Text* shown = textComponent.get())
    shown->text = text_;
  if (Graphic* hint = placeholder.get())
    hint->SetEnabled(text_.empty());
}

}  // namespace eng
