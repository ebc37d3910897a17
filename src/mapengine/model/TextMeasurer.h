// SPDX-License-Identifier: MIT
#pragma once
// Measures a text the way the renderer draws it, so that a text object's box (its quad)
// matches what is painted. The Qt implementation lives with the renderer; the model takes
// any implementation by reference and never owns it.
#include <cstdint>
#include <string_view>

namespace kalvor::map {

struct TTextExtent {
    double Width = 0;  // pixels
    double Height = 0; // pixels
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Extent of `text` (CP1251) drawn with the face selected by `fontIndex` (1 = the second
    // system font, anything else the first), `heightPx` pixels high, weight 400, Cyrillic.
    virtual TTextExtent Measure(std::uint8_t fontIndex, int heightPx,
                                std::string_view text) const = 0;
};

// A measurer without fonts for headless tools: every character is 0.55 of the height wide,
// the line is the height high.
class TApproxTextMeasurer final : public ITextMeasurer {
public:
    TTextExtent Measure(std::uint8_t fontIndex, int heightPx, std::string_view text) const override;
};

} // namespace kalvor::map
