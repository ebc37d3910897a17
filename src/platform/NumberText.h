// SPDX-License-Identifier: MIT
#pragma once
// Numbers in settings files use "," as the decimal separator when written; reading accepts
// "." first and then ",".
#include <optional>
#include <string>
#include <string_view>

namespace kalvor {

// Shortest text of up to 15 significant digits, "," as decimal separator ("1,2", "400", "-0,5").
std::string formatNumber(double value);

// Parses the whole text (surrounding blanks allowed) with "." as decimal separator, then
// with ","; nothing when both fail or the value is not finite.
std::optional<double> parseNumber(std::string_view text);

// Decimal integer text (surrounding blanks allowed); nothing when it is not one or overflows.
std::optional<int> parseInteger(std::string_view text);

} // namespace kalvor
