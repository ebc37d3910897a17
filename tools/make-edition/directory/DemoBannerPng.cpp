// SPDX-License-Identifier: MIT
#include "directory/DemoBannerPng.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kalvor::edition {
namespace {

// Computes the CRC-32 that ends every PNG chunk, over the bytes from offset `from` to the end of
// the string. The 256-entry table is built on the first call and reused after that.
std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends v as four bytes, most significant first, as PNG and zlib store their integers: 258 gives
// 00 00 01 02.
void put32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data only, and the CRC starts at `start`, so it covers the type and the
// data but not the length field.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out += type;
    out += data;
    put32(out, crc32(out, start));
}

// Splits raw into uncompressed deflate blocks of at most 65535 bytes each: 70000 bytes give blocks
// of 65535 and 4465, and only the second is flagged last. The do-while still emits one empty final
// block when raw is empty. Each block gives its length little-endian, then that length's ones'
// complement. The stream ends with the Adler-32 of raw, big-endian.
std::string zlibStored(const std::string& raw) {
    std::string z = "\x78\x01";
    std::size_t pos = 0;
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

} // namespace

std::string demoBannerPng(int width, int height, std::uint32_t seed) {
    auto channel = [&](int shift) { return static_cast<int>((seed >> shift) & 0xFF); };
    // The seed's three low bytes give the left-hand colour, and the right-hand colour is its
    // complement: r0 40 gives r1 215.
    int r0 = channel(0), g0 = channel(8), b0 = channel(16);
    int r1 = 255 - r0, g1 = 255 - g0, b1 = 255 - b0;
    // The band width runs from 4 to 10: seed 9 gives 4 + 2 = 6.
    int stripe = 4 + static_cast<int>(seed % 7);
    std::string raw;
    raw.reserve(static_cast<std::size_t>((width * 3 + 1) * height));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // filter: none
        for (int x = 0; x < width; ++x) {
            // The gradient weight is 0 at the left edge and 255 at the right edge. A
            // one-pixel-wide image keeps 0, which avoids dividing by zero.
            int t = width > 1 ? x * 255 / (width - 1) : 0;
            // Diagonal bands: with stripe 6, pixels whose x+y falls in 0–5, 30–35, 60–65 and so on
            // are inverted.
            bool band = ((x + y) / stripe) % 5 == 0;
            auto mix = [&](int a, int b) {
                int v = (a * (255 - t) + b * t) / 255;
                return static_cast<char>(band ? 255 - v : v);
            };
            raw += mix(r0, r1);
            raw += mix(g0, g1);
            raw += mix(b0, b1);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header +=
        std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

} // namespace kalvor::edition
