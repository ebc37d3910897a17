// SPDX-License-Identifier: MIT
#pragma once
// TtrBanner: one banner of a rotator and TtrBanners, the rotator's collection of them.
#include "banners/ImageBuffer.h"

#include <cstdint>
#include <deque>
#include <string>

namespace kalvor::banners {

struct TtrBanner {
    std::uint32_t Interval = 0;  // display time in ms; 0: the rotator's Interval
    std::uint32_t PassCount = 1; // random mode: showings per cycle; sequential: 0 skips it
    TtrImageBuffer Image;
    std::string Command;  // UTF-8; the main window keeps the advertiser's web address here
    std::int32_t Tag = 0; // the main window keeps the advertiser's ContactID here
};

// Banners keep their place in memory while others are added (references stay valid).
class TtrBanners {
public:
    TtrBanner& Add() { return items_.emplace_back(); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TtrBanner& Items(int i) { return items_.at(static_cast<std::size_t>(i)); }
    const TtrBanner& Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }

private:
    std::deque<TtrBanner> items_;
};

} // namespace kalvor::banners
