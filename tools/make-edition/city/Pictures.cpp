// SPDX-License-Identifier: MIT
// The map's two pictures, drawn in code: the town's emblem as a BMP and a view of the
// embankment as a JPEG (encoded with libjpeg).
#include "city/MapObjects.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace kalvor::edition {
namespace {

// One pixel's colour. Each encoder orders the channels as its format needs: BGR for the BMP, RGB
// for the JPEG.
struct Rgb {
    std::uint8_t r, g, b;
};

// The emblem: a blue shield with a golden wave across it on a white ground.
Rgb emblemPixel(int x, int y, int w, int h) {
    // u and v are the pixel centre as a fraction of the width and height, so the drawing scales to
    // any size. The shield is the area with u in (0.08, 0.92) and v above 0.06, cut off below v =
    // 0.7 by a circle of radius 0.42 around (0.5, 0.7).
    float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
    bool inside =
        u > 0.08f && u < 0.92f && v > 0.06f && (v < 0.7f || std::hypot(u - 0.5f, v - 0.7f) < 0.42f);
    if (!inside) return {255, 255, 255};
    // A pixel inside the shield is gold if v lies within 0.05 of a sine wave around mid-height,
    // and blue otherwise.
    float wave = 0.5f + 0.06f * std::sin(u * 12.6f);
    if (std::fabs(v - wave) < 0.05f) return {230, 190, 40};
    return {30, 80, 170};
}

// The embankment: sky, a band of houses and the river.
Rgb photoPixel(int x, int y, int w, int h) {
    float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
    // The sky lies above v = 0.45, with red and green rising as v approaches the horizon.
    if (v < 0.45f)
        return {static_cast<std::uint8_t>(150 + 80 * v), static_cast<std::uint8_t>(190 + 60 * v),
                240};
    if (v < 0.7f) {
        // Windows are 2×2 pixel spots on a 6×5 pixel grid, counted in pixels rather than
        // fractions, so they keep their size at any resolution.
        bool window = (x % 6 < 2) && (y % 5 < 2);
        std::uint8_t base = static_cast<std::uint8_t>(150 + 60 * std::sin(u * 20));
        return window ? Rgb{250, 240, 170} : Rgb{base, 120, 100};
    }
    return {40, static_cast<std::uint8_t>(100 + 40 * std::sin(u * 30 + v * 10)), 160};
}

// Little-endian writers, as the BMP header fields require.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v)), out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v)), put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

std::vector<std::uint8_t> encodeEmblemBmp(int width, int height) {
    // Each row is padded to a multiple of 4 bytes: a width of 10 gives 30 bytes of pixels and a
    // stride of 32.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * height);
    std::vector<std::uint8_t> out;
    out.push_back('B'), out.push_back('M');
    // The 14-byte file header and the 40-byte BITMAPINFOHEADER total 54 bytes, which is also the
    // offset of the pixel data.
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // A positive height means rows are stored bottom-up, which the loop below matches.
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    // No compression, followed by the image size, 2835 pixels per metre in each direction, and no
    // palette.
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 2835), put32(out, 2835), put32(out, 0), put32(out, 0);
    for (int y = height - 1; y >= 0; --y) { // bottom-up rows, BGR
        int x = 0;
        for (; x < width; ++x) {
            Rgb p = emblemPixel(x, y, width, height);
            out.push_back(p.b), out.push_back(p.g), out.push_back(p.r);
        }
        for (int pad = width * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

// The memory destination lets libjpeg allocate buffer and set size. Both are final only after
// jpeg_finish_compress, so the copy into out must come after it and before buffer is freed.
std::vector<std::uint8_t> encodeEmbankmentJpeg(int width, int height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Quality 85 with the baseline restriction forced, so the output stays a baseline JPEG.
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    // Each call to jpeg_write_scanlines advances next_scanline by one, and that value drives y.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            Rgb p = photoPixel(x, y, width, height);
            row[static_cast<std::size_t>(x) * 3] = p.r;
            row[static_cast<std::size_t>(x) * 3 + 1] = p.g;
            row[static_cast<std::size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

} // namespace kalvor::edition
