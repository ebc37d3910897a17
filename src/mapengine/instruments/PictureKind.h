// SPDX-License-Identifier: MIT
#pragma once
// Which picture a file holds, read from its first bytes and never from its name: a Windows
// bitmap starts with "BM", a JPEG with FF D8 FF. Both the picture instrument and the property
// frame's picture page decide the stored kind byte (TORXMapPicture::Kind) through here.
#include <cstdint>
#include <optional>
#include <span>

namespace kalvor::instruments {

// The message for bytes that are neither (UTF-8).
inline constexpr const char* kNotAPicture = "Файл не является рисунком BMP или JPEG";

// 0 for a bitmap, 1 for a JPEG; nothing for anything else (an empty file included).
inline std::optional<std::uint8_t> PictureKindOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return 0;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return 1;
    return std::nullopt;
}

} // namespace kalvor::instruments
