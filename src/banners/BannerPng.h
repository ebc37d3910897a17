// SPDX-License-Identifier: MIT
#pragma once
// Banner pictures stored in the directory (the Banners rows and the cards' ContactBanner blob):
// a PNG stream with other bytes possibly before and after it, decoded with libpng to 8-bit
// RGBA as stored (no gamma correction).
//
// The cut-out: the picture starts at the first bytes 89 50 4E 47 and ends after the first
// end marker 45 4E 44 AE 42 60 82 (the tail of the IEND chunk) that follows that start; bytes
// outside are ignored. A blob without either marker, a damaged stream (a chunk longer than
// the bytes after it included), or a picture larger than kMaxBannerPixels gives an Error
// whose message starts with kBadBannerMessage; the place then stays without its picture.
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kalvor::banners {

inline constexpr std::uint32_t kMaxBannerPixels = 4096u * 4096u;
inline constexpr int kBadBanner = 1301;
inline constexpr const char* kBadBannerMessage = "Некорректный формат баннера в базе!";

struct BannerImage {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, 4 bytes a pixel
};

Result<BannerImage> extractBannerPng(std::string_view blob);

// The cut-out alone: the picture's bytes inside the blob, or an Error as above.
Result<std::string_view> cutOutBannerPng(std::string_view blob);

// The picture's size read from its PNG header alone (no decoding), so that a list can size a
// card without decoding its banner; nullopt where extractBannerPng would surely fail (no
// signature, no header, an empty or too large picture). A picture whose later bytes are
// damaged still has a size here.
struct BannerSize {
    std::uint32_t width = 0, height = 0;
};
std::optional<BannerSize> bannerPngSize(std::string_view blob);

} // namespace kalvor::banners
