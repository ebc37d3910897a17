// SPDX-License-Identifier: MIT
#pragma once
// The eight directions in which the view moves by whole pixels. "Left" moves the view
// towards smaller x (so the picture moves right), "up" towards smaller y. The numeric codes
// 0–7 are the ones the map control has always used.
#include <cstdint>
#include <optional>

namespace kalvor::map {

enum class TScrollDirection : std::uint8_t {
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    LeftUp = 4,
    RightUp = 5,
    RightDown = 6,
    LeftDown = 7,
};

// Which axes a direction moves along, and which way.
struct TScrollAxes {
    bool Left = false, Right = false, Up = false, Down = false;
};

constexpr TScrollAxes AxesOf(TScrollDirection d) {
    using enum TScrollDirection;
    return {d == Left || d == LeftUp || d == LeftDown, d == Right || d == RightUp || d == RightDown,
            d == Up || d == LeftUp || d == RightUp, d == Down || d == RightDown || d == LeftDown};
}

// The direction of a movement along the given axes. When opposite axes are both set, the
// diagonals are tried first (left-up, right-up, right-down, left-down), then left, up,
// right, down. Nothing when no axis is set.
constexpr std::optional<TScrollDirection> ScrollDirectionOf(bool left, bool right, bool up,
                                                            bool down) {
    using enum TScrollDirection;
    if (left && up) return LeftUp;
    if (right && up) return RightUp;
    if (right && down) return RightDown;
    if (left && down) return LeftDown;
    if (left) return Left;
    if (up) return Up;
    if (right) return Right;
    if (down) return Down;
    return std::nullopt;
}

} // namespace kalvor::map
