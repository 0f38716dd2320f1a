#pragma once

namespace eng {

enum class CursorLockMode {
  kNone,      ///< The pointer moves freely.
  kLocked,    ///< Held at the window centre; only its motion is reported ("Mouse X"/"Mouse Y").
  kConfined,  ///< Moves freely but cannot leave the window.
};

/// The system pointer as the game wants it. The window back end applies it every frame;
/// headless it is only state.
struct Cursor {
  CursorLockMode lockState = CursorLockMode::kNone;
  bool visible = true;
};

}  // namespace eng
