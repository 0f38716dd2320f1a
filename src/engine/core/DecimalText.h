#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Decimal numbers read from and written to text the same way on every build and whatever the
/// C locale says (a comma locale never turns "1.5" into 1). Not every standard library the game
/// is built with has floating-point `std::from_chars`/`to_chars`; these stand in for them.

/// The whole of `text` as a number ("-1.5", "2e3", ".5"); nothing for empty text, a sign other
/// than one leading '-', spaces, trailing characters, infinities, NaN or a value beyond a double.
std::optional<double> ParseDecimal(std::string_view text);
/// The same, also nothing beyond a float's range.
std::optional<float> ParseDecimalFloat(std::string_view text);

/// The shortest text that reads back as exactly `value` ("0.1" for 0.1f, not
/// "0.100000001490116").
std::string ShortestDecimal(float value);

}  // namespace eng
