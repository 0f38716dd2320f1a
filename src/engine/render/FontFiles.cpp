/*
 * Turns a font family and style suffix into the path of an existing .ttf file, trying the game's
 * folder before the system one.
 */
#include "engine/render/FontFiles.h"

#include <system_error>

namespace eng {

const char* FontFiles::StyleSuffix(FontStyle style) {
  switch (style) {
    case FontStyle::kBold:
      return "-Bold";
    case FontStyle::kItalic:
      return "-Oblique";
    case FontStyle::kBoldAndItalic:
      return "-BoldOblique";
    case FontStyle::kNormal:
      break;
  }
  return "";
}

std::filesystem::path FontFiles::Find(const std::string& family, const std::string& suffix) {
  if (family.empty() || family.find_first_of("/\\") != std::string::npos || family == "." ||
      family == "..") {
    return {};
  }
  for (const char* dir : {"assets/fonts", kSystemFolder}) {
    // With an error code the check returns false on a file system error instead of throwing, so
    // the next folder still gets its turn.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(dir) / (family + suffix + ".ttf");
    if (std::filesystem::is_regular_file(path, ec))
      return path;
  }
  return {};
}

}  // namespace eng
