// SPDX-License-Identifier: MIT
#pragma once
// TIconCanvas: a small picture of palette indices with a few drawing primitives, for icons
// drawn in code, and its encoding as a Windows bitmap file (8 bits with a 256-colour
// palette, or 24 bits). Plain C++; colours are TColor values 0x00BBGGRR.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kalvor::render {

inline constexpr std::uint32_t kIconAqua = 0xFFFF00; // clAqua: the see-through background

class TIconCanvas {
public:
    // A picture of the given size filled with palette entry 0; the palette starts with
    // `background` at 0 and is otherwise black.
    TIconCanvas(int width, int height, std::uint32_t background = kIconAqua);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The palette index of a colour, added on first use (at most 256 colours; further new
    // colours map to the nearest one present).
    std::uint8_t Colour(std::uint32_t color);
    std::uint32_t PaletteColour(std::uint8_t index) const { return palette_[index]; }
    std::uint8_t At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

    // Primitives in pixel coordinates ((0, 0) top left); everything is clipped.
    void Pixel(int x, int y, std::uint32_t color);
    void FillRect(int x1, int y1, int x2, int y2, std::uint32_t color); // inclusive corners
    void FillCircle(double cx, double cy, double r, std::uint32_t color);
    void Ring(double cx, double cy, double r, double width, std::uint32_t color);
    // A filled polygon (even-odd rule, sampled at pixel centres).
    void FillPolygon(const std::vector<std::pair<double, double>>& points, std::uint32_t color);
    void Line(double x1, double y1, double x2, double y2, double width, std::uint32_t color);
    // Digits and capital Latin letters in a 3 × 5 pixel font, `scale` pixels per dot, the
    // text's top-left corner at (x, y). Other characters leave a gap.
    void Text(int x, int y, std::string_view text, int scale, std::uint32_t color);
    // Width in pixels of Text at `scale`.
    static int TextWidth(std::string_view text, int scale);

    // The picture as a BMP file: 8 bits with the 256-entry palette, or 24 bits.
    std::vector<std::uint8_t> Bmp8() const;
    std::vector<std::uint8_t> Bmp24() const;

private:
    int width_, height_;
    std::vector<std::uint32_t> palette_; // 256 entries
    int used_ = 1;
    std::vector<std::uint8_t> pixels_; // top row first
};

} // namespace kalvor::render
