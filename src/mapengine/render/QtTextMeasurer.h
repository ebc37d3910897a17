// SPDX-License-Identifier: MIT
#pragma once
// TQtTextMeasurer: measures text boxes with the fonts the renderer draws with (the
// Liberation stand-ins of the map's faces, cell height in pixels, 96 dots per inch), so that
// a text object's quad matches what is painted. Needs a QGuiApplication.
#include "mapengine/model/TextMeasurer.h"

#include <string>

namespace kalvor::render {

class TQtTextMeasurer final : public map::ITextMeasurer {
public:
    // Faces (CP1251) for font index 1 (`face1`) and every other index (`face`).
    TQtTextMeasurer(std::string face = "Arial Cyr", std::string face1 = "Times New Roman Cyr");
    void SetFaces(std::string face, std::string face1);
    map::TTextExtent Measure(std::uint8_t fontIndex, int heightPx,
                             std::string_view text) const override;

private:
    std::string face_, face1_;
};

} // namespace kalvor::render
