// SPDX-License-Identifier: MIT
#pragma once
// Marks for the tests:
//
//   auto a = sampleMark("Дом", 100);   // view (100, 200) at scale 50, a 62 × 58 picture
//   auto bytes = marks::SerializeMarks(std::vector{a, b});
#include "marks/MarkRecord.h"

#include <string_view>

namespace kalvor::test {

// A mark named `utf8Title` (stored as CP1251) whose view starts at (x, 2x), scale 50, turned by
// 30 degrees, with info lines and a 62 × 58 picture filled with a colour derived from x.
marks::TMarkRecord sampleMark(std::string_view utf8Title, float x = 100);

} // namespace kalvor::test
