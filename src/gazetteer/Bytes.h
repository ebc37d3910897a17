// SPDX-License-Identifier: MIT
#pragma once
// Little-endian fields of the side files. Readers check the remaining length first.
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvor::gazetteer::bytes {

// The bytes are cast to unsigned char so that values of 0x80 and above do not sign-extend. For
// example, bytes 0x34 and 0x12 give 0x1234.
inline std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The value is built from byte at+3 down to byte at, then reinterpreted as signed: FF FF FF FF
// gives −1.
inline std::int32_t i32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}

// Writes the low byte first, mirroring u16.
inline void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Writes the low byte first, so i32 reads back the same value.
inline void putI32(std::string& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace kalvor::gazetteer::bytes
