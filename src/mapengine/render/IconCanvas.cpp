// SPDX-License-Identifier: MIT
#include "mapengine/render/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kalvor::render {
namespace {

// 3 × 5 glyphs: five rows of three bits, the high bit on the left.
struct TGlyph {
    char c;
    std::uint8_t rows[5];
};
// Looked up by a linear search in glyph(). A character that is not in the table gets no glyph, so
// Text leaves a blank space for it.
constexpr TGlyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
};

const TGlyph* glyph(char c) {
    for (const TGlyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Copies the value's bytes into the buffer at `at`; the buffer must already reach that far.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    std::memcpy(b.data() + at, &v, 2);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// The file and information headers of a bottom-up bitmap; the pixels follow at `offset`.
std::vector<std::uint8_t> bmpHeaders(int w, int h, int bits, std::size_t paletteBytes,
                                     std::size_t pixelBytes) {
    // The pixels start after the 14-byte file header, the 40-byte information header and the
    // palette. For the 8-bit 32 × 32 icon this gives 14 + 40 + 1024 = 1078, and with 1024 pixel
    // bytes a file of 2102 bytes. A positive height marks the rows as bottom-up. The compression
    // field at 30 stays zero (uncompressed), and only 8-bit images record 256 palette colours at
    // 46.
    const std::size_t offset = 14 + 40 + paletteBytes;
    std::vector<std::uint8_t> b(offset, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(offset + pixelBytes));
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(w));
    put32(b, 22, static_cast<std::uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint16_t>(bits));
    put32(b, 34, static_cast<std::uint32_t>(pixelBytes));
    put32(b, 38, 2835); // 72 dots per inch
    put32(b, 42, 2835);
    if (bits == 8) put32(b, 46, 256);
    return b;
}

} // namespace

// Width and height are at least 1. Every pixel starts at palette index 0, which holds the
// background, and the top byte of the background is dropped.
TIconCanvas::TIconCanvas(int width, int height, std::uint32_t background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), palette_(256, 0),
      pixels_(static_cast<std::size_t>(width_ * height_), 0) {
    palette_[0] = background & 0xFFFFFF;
}

// An exact match returns its existing index and a new colour takes the next free slot. Once all
// 256 are taken, the nearest entry by squared RGB distance is returned; the strict < keeps the
// lowest index on ties.
std::uint8_t TIconCanvas::Colour(std::uint32_t color) {
    color &= 0xFFFFFF;
    for (int i = 0; i < used_; ++i)
        if (palette_[static_cast<std::size_t>(i)] == color) return static_cast<std::uint8_t>(i);
    if (used_ < 256) {
        palette_[static_cast<std::size_t>(used_)] = color;
        return static_cast<std::uint8_t>(used_++);
    }
    auto distance = [color](std::uint32_t c) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((color >> shift) & 0xFF);
            const int b = static_cast<int>((c >> shift) & 0xFF);
            d += (a - b) * (a - b);
        }
        return d;
    };
    int best = 0;
    for (int i = 1; i < 256; ++i)
        if (distance(palette_[static_cast<std::size_t>(i)]) <
            distance(palette_[static_cast<std::size_t>(best)]))
            best = i;
    return static_cast<std::uint8_t>(best);
}

void TIconCanvas::Pixel(int x, int y, std::uint32_t color) {
    // Pixels off the canvas are ignored, so shapes may reach past its edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = Colour(color);
}

void TIconCanvas::FillRect(int x1, int y1, int x2, int y2, std::uint32_t color) {
    // Both corners are included and their order does not matter: (3, 3) to (28, 28) fills 26 × 26
    // pixels.
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            Pixel(x, y, color);
}

void TIconCanvas::FillCircle(double cx, double cy, double r, std::uint32_t color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) Pixel(x, y, color);
}

void TIconCanvas::Ring(double cx, double cy, double r, double width, std::uint32_t color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Only distances in the half-open band (r − width, r] are painted.
            if (d <= r && d > r - width) Pixel(x, y, color);
        }
}

void TIconCanvas::FillPolygon(const std::vector<std::pair<double, double>>& pts,
                              std::uint32_t color) {
    // Each pixel centre is tested by counting edge crossings (even–odd). Horizontal edges fail the
    // first condition, so the division never sees a zero denominator.
    if (pts.size() < 3) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto [xi, yi] = pts[i];
                const auto [xj, yj] = pts[j];
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside) Pixel(x, y, color);
        }
}

void TIconCanvas::Line(double x1, double y1, double x2, double y2, double width,
                       std::uint32_t color) {
    const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // t is the projection of the pixel centre onto the segment, clamped to [0, 1], so the
            // ends come out round. A zero-length segment paints a disc around (x1, y1).
            double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            if (std::hypot(px - (x1 + t * dx), py - (y1 + t * dy)) <= width / 2) Pixel(x, y, color);
        }
}

int TIconCanvas::TextWidth(std::string_view text, int scale) {
    // Each character advances 3 columns plus a 1-column gap, and the last gap is not counted: "61"
    // at scale 2 is 2 × 8 − 2 = 14. Characters without a glyph count as well.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

void TIconCanvas::Text(int x, int y, std::string_view text, int scale, std::uint32_t color) {
    for (char c : text) {
        // Each set bit becomes a scale × scale square; 4 >> col tests the high bit for the left
        // column.
        if (const TGlyph* g = glyph(c))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g->rows[row] & (4 >> col))
                        FillRect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                 y + row * scale + scale - 1, color);
        x += 4 * scale;
    }
}

std::vector<std::uint8_t> TIconCanvas::Bmp8() const {
    // Each row is padded to a multiple of 4 bytes: width 30 gives 32. All 256 palette entries are
    // written, and unused ones stay zero.
    const std::size_t stride = (static_cast<std::size_t>(width_) + 3) / 4 * 4;
    std::vector<std::uint8_t> b = bmpHeaders(width_, height_, 8, 256 * 4, stride * height_);
    for (std::size_t i = 0; i < 256; ++i) { // palette entries are blue, green, red, 0
        const std::uint32_t c = palette_[i];
        b[54 + i * 4] = static_cast<std::uint8_t>(c >> 16);
        b[54 + i * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
        b[54 + i * 4 + 2] = static_cast<std::uint8_t>(c);
    }
    for (int y = height_ - 1; y >= 0; --y) { // bottom row first
        const auto row = pixels_.begin() + y * width_;
        b.insert(b.end(), row, row + width_);
        b.resize(b.size() + stride - static_cast<std::size_t>(width_), 0);
    }
    return b;
}

std::vector<std::uint8_t> TIconCanvas::Bmp24() const {
    // With no palette the pixels start at byte 54. A 32-pixel row is 96 bytes and needs no
    // padding; a 10-pixel row of 30 bytes is padded to 32.
    const std::size_t stride = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b = bmpHeaders(width_, height_, 24, 0, stride * height_);
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t c = palette_[At(x, y)];
            b.push_back(static_cast<std::uint8_t>(c >> 16));
            b.push_back(static_cast<std::uint8_t>(c >> 8));
            b.push_back(static_cast<std::uint8_t>(c));
        }
        b.resize(b.size() + stride - static_cast<std::size_t>(width_) * 3, 0);
    }
    return b;
}

} // namespace kalvor::render
