// SPDX-License-Identifier: MIT
#pragma once
// Small PNG pictures for the demo directory's banners: true-colour, 8 bits per channel,
// deflate "stored" blocks (valid zlib without compression, so no library is needed).
#include <cstdint>
#include <string>

namespace kalvor::edition {

// A banner of width × height pixels: a two-colour gradient with a few stripes, derived
// from `seed`. Returns the complete PNG file.
std::string demoBannerPng(int width, int height, std::uint32_t seed);

} // namespace kalvor::edition
