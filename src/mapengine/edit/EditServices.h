// SPDX-License-Identifier: MIT
#pragma once
// What the editing layer asks of its surroundings: telling the user about a refused edit, and
// the pixel size of an encoded JPEG picture (decoding lives in the presentation side). Both
// are optional; without them an error is not shown and a JPEG keeps its corners.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kalvor::map {

// The message of a post or clone with nothing in the edit buffer (UTF-8).
inline constexpr const char* kNoObjectInBuffer = "Ошибка ! Нет объекта в буфере редактирования !";

class IEditMessages {
public:
    virtual ~IEditMessages() = default;
    // An error message box (error icon, one OK button); `text` is UTF-8.
    virtual void EditError(const std::string& text) = 0;
};

struct TPixelSize {
    int Width = 0, Height = 0;
};

class IPictureSizes {
public:
    virtual ~IPictureSizes() = default;
    // Width and height in pixels of a JPEG file's picture; nothing when it is not one.
    virtual std::optional<TPixelSize> JpegSize(std::span<const std::uint8_t> data) const = 0;
};

} // namespace kalvor::map
