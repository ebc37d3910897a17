// SPDX-License-Identifier: MIT
#pragma once
// Builds receiver lines for the tests: "$" + body + "*" + the right checksum + CR LF.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kalvor::gps::test {

inline std::string withChecksum(std::string_view body) {
    std::uint8_t x = 0;
    for (char c : body)
        x ^= static_cast<std::uint8_t>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", x);
    return "$" + std::string(body) + "*" + hex + "\r\n";
}

} // namespace kalvor::gps::test
