// SPDX-License-Identifier: MIT
#pragma once
// Where hit testing learns the pixel size of a note's icon. The renderer's icon set answers
// for real icons; without one, every note is tested at the size of the error bitmap that
// stands in for a missing icon.
#include <string_view>

namespace kalvor::map {

struct TIconSize {
    int Width = 32;  // pixels
    int Height = 32; // pixels
};

class IIconSizeProvider {
public:
    virtual ~IIconSizeProvider() = default;
    // Size in pixels of icon `icon` of library `library` (CP1251 names, compared without
    // regard to case); the error bitmap's size (32 × 32) when either is unknown.
    virtual TIconSize IconSize(std::string_view library, std::string_view icon) const = 0;
};

// Answers the error bitmap's size for every icon.
class TFixedIconSizeProvider final : public IIconSizeProvider {
public:
    explicit TFixedIconSizeProvider(TIconSize size = {}) : size_(size) {}
    TIconSize IconSize(std::string_view, std::string_view) const override { return size_; }

private:
    TIconSize size_;
};

} // namespace kalvor::map
