// SPDX-License-Identifier: MIT
#pragma once
// The banner picture of a card: the PNG stream found inside the ContactBanner blob (which
// may carry other bytes before and after it), decoded with libpng to 8-bit RGBA.
// A blob without a PNG signature, a damaged stream (a chunk longer than the bytes after it
// included), or a picture larger than kMaxBannerPixels gives an Error; the card is then
// shown without its picture.
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kalvor::firmlist {

inline constexpr std::uint32_t kMaxBannerPixels = 4096u * 4096u;
inline constexpr int kBadBanner = 1301;
inline constexpr const char* kBadBannerMessage = "Некорректный формат баннера в базе!";

struct BannerImage {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, 4 bytes a pixel
};

Result<BannerImage> extractBannerPng(std::string_view blob);

// The picture's size read from its PNG header alone (no decoding), so that a list can size a
// card without decoding its banner; nullopt where extractBannerPng would surely fail (no
// signature, no header, an empty or too large picture). A picture whose later bytes are
// damaged still has a size here.
struct BannerSize {
    std::uint32_t width = 0, height = 0;
};
std::optional<BannerSize> bannerPngSize(std::string_view blob);

} // namespace kalvor::firmlist
