#pragma once

#include <filesystem>
#include <string>

#include "engine/ui/Text.h"

namespace eng {

/// Where the text renderers find fonts: a family is a file name in DejaVu's naming
/// ("DejaVuSans" + "-Bold" + ".ttf"), looked up in `assets/fonts/` (the game's own folder, and
/// the one the web package carries) and then in the system's DejaVu folder.
class FontFiles {
 public:
  /// The family every text falls back to.
  static constexpr const char* kDefaultFamily = "DejaVuSans";
  static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

  /// The file name suffix of `style`: "", "-Bold", "-Oblique" or "-BoldOblique".
  static const char* StyleSuffix(FontStyle style);

  /// The file of `family` with `suffix`; empty when there is none. Family names are file names,
  /// so one that could leave the font folders (a path, "." or "..") finds nothing.
  static std::filesystem::path Find(const std::string& family, const std::string& suffix);
};

}  // namespace eng
