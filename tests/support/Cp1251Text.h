// SPDX-License-Identifier: MIT
#pragma once
// Texts of the tests: written in UTF-8, compared with data that holds CP1251 bytes.
#include <string>
#include <string_view>

namespace kalvor::test {

// UTF-8 text as CP1251 bytes.
std::string cp(std::string_view utf8);

} // namespace kalvor::test
