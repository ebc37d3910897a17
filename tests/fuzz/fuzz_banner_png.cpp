// SPDX-License-Identifier: MIT
// A banner blob (a Banners row or a card's banner) through extractBannerPng: a PNG stream, possibly
// with other bytes around it, decoded with libpng within the banner pixel limit.
#include "FuzzSupport.h"
#include "banners/BannerPng.h"

using namespace kalvor::banners;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (4u << 20)) return 0;
    auto image = extractBannerPng(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!image) {
        FUZZ_CHECK(image.error().code == kBadBanner);
        return 0;
    }
    const std::uint64_t pixels = std::uint64_t{image->width} * image->height;
    FUZZ_CHECK(pixels > 0 && pixels <= kMaxBannerPixels);
    FUZZ_CHECK(image->rgba.size() == pixels * 4);
    return 0;
}
