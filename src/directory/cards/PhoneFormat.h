// SPDX-License-Identifier: MIT
#pragma once
// Phone numbers as the cards show them: a number of only digits is grouped with dashes
// (6 digits "12-34-56", 7 digits "234-56-78"); any other text is shown as stored.
#include <string>
#include <string_view>

namespace kalvor::firmlist {

std::string formatPhone(std::string_view number);

} // namespace kalvor::firmlist
