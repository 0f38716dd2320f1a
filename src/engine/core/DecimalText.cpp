#include "engine/core/DecimalText.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

namespace eng {

std::optional<double> ParseDecimal(std::string_view text) {
  // The stream would skip spaces and take a '+'; the readers of data files never did.
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
    return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<float> ParseDecimalFloat(std::string_view text) {
  const std::optional<double> value = ParseDecimal(text);
  if (!value || std::fabs(*value) > static_cast<double>(FLT_MAX))
    return std::nullopt;
  return static_cast<float>(*value);
}

std::string ShortestDecimal(float value) {
  // Nine significant digits always read back; fewer often do, and the fewest is kept.
  std::string text;
  for (int digits = 1; digits <= 9; ++digits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(digits);
    out << value;
    text = out.str();
    const std::optional<double> back = ParseDecimal(text);
    if (back && static_cast<float>(*back) == value)
      break;
  }
  return text;
}

}  // namespace eng
