// SPDX-License-Identifier: MIT
#include "mapengine/render/QtTextMeasurer.h"

#include "mapengine/render/FontFaces.h"
#include "platform/Cp1251Qt.h"

#include <QFontMetrics>

namespace kalvor::render {

TQtTextMeasurer::TQtTextMeasurer(std::string face, std::string face1)
    : face_(std::move(face)), face1_(std::move(face1)) {}

void TQtTextMeasurer::SetFaces(std::string face, std::string face1) {
    face_ = std::move(face);
    face1_ = std::move(face1);
}

// Font index 1 measures with face1_ and every other index with face_. The width is the horizontal
// advance of the text after conversion from CP1251, and the height is ascent plus descent, with no
// line leading.
map::TTextExtent TQtTextMeasurer::Measure(std::uint8_t fontIndex, int heightPx,
                                          std::string_view text) const {
    // A zero or negative height returns the default extent without building a font.
    if (heightPx <= 0) return {};
    const QFont font = CellFont(fontIndex == 1 ? face1_ : face_, heightPx, false, false);
    const QFontMetrics m(font);
    return {static_cast<double>(m.horizontalAdvance(cp1251::toQString(text))),
            static_cast<double>(m.ascent() + m.descent())};
}

} // namespace kalvor::render
