// SPDX-License-Identifier: MIT
// Texts and house numbers of the object painter.
#include "mapengine/geometry/ShapeGeometry.h"
#include "mapengine/render/FontFaces.h"
#include "mapengine/render/ObjectPainter.h"
#include "mapengine/render/PointConversion.h"

#include <algorithm>
#include <cmath>

namespace kalvor::render {
namespace {

// Texts taller than this many view sizes are not drawn: nothing of them would be readable
// and rasterising glyphs of 10^5 pixels takes seconds.
constexpr int kTextViewFactor = 4;
// Small controls may still draw texts up to 1024 px; an 800×600 view allows max(1024, 4 × 800) =
// 3200 px.
constexpr int kTextMinLimit = 1024;

// Only spaces are trimmed, at both ends; a string of spaces becomes empty.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

// Without a second house number the result is House alone.
std::string HouseNumberText(const map::TORXMapAddress& address) {
    std::string text = address.House.str();
    if (!address.House2.empty()) text += "/" + address.House2.str();
    return text;
}

// Example: a brush of red 200, green 30, blue 30 peaks at 200 ≥ 150, so the number is black.
TColor HouseNumberColor(TColor brush) {
    const int top = std::max({RedOf(brush), GreenOf(brush), BlueOf(brush)});
    return top >= 150 ? clBlack : clWhite;
}

// Bordered texts get a cross brush, as bordered house numbers do. A text of at most 4 px or above
// the limit is skipped, but its house number is still drawn, with the record's alpha.
void TObjectPainter::paintText(const map::TORXMapObjectMem& o) {
    const map::TORXMapText* text = o.text();
    if (text == nullptr) return;
    dc_.Brush.Color = o.Brush.Color;
    dc_.Brush.Style = HasBorder(o) ? std::uint8_t{bsCross} : o.Brush.Style;
    dc_.Brush.Pattern = nullptr;
    const int h = RoundPx(text->Size * View.K());
    const int limit = std::max(kTextMinLimit, kTextViewFactor * std::max(View.Width, View.Height));
    if (h > 4 && h <= limit) {
        dc_.Pen.Color = o.Pen.Color;
        const QPoint at = ToDevice(View, text->X, text->Y);
        // FontIndex 1 chooses FontSystem1; any other index chooses FontSystem.
        dc_.TextFace = text->FontIndex == 1 ? options_.FontSystem1 : options_.FontSystem;
        dc_.TextHeight = h;
        const std::uint8_t alpha = firePaintObject(o);
        // The text colour is taken from the pen after the handler ran, so a pen colour changed by
        // the handler colours the text.
        dc_.TextColor = dc_.Pen.Color;
        dc_.TextBold = false;
        setObjectOpacity(alpha);
        dc_.Text(at.x(), at.y(), HasBorder(o), text->Text, text->Angle);
        restoreOpacity();
        paintHouseNumber(o, 0, alpha);
        return;
    }
    paintHouseNumber(o, 0, o.Alpha);
}

// Drawn only with an address, the option on, and a scale strictly above MinScaleAddress. The text
// is centred on the anchor by its measured extent, and OnPaintAddress may then move it and change
// all three colours.
void TObjectPainter::paintHouseNumber(const map::TORXMapObjectMem& o, float height,
                                      std::uint8_t alpha) {
    const map::TORXMapAddress* address = o.address();
    if (address == nullptr || !options_.mpNumberDom || !(View.Scale > options_.MinScaleAddress))
        return;
    const std::string text = trimmed(HouseNumberText(*address));
    if (text.empty()) return;
    double ax = 0, ay = 0;
    map::HouseNumberAnchor(o, ax, ay);
    const QPoint anchor = ToDevice(View, ax, ay);
    TColor fontColor = HouseNumberColor(o.Brush.Color);
    TColor background = o.Brush.Color;
    TColor border = options_.mpNumberDomBorderColor;

    dc_.TextFace = options_.FontSystem;
    dc_.TextBold = options_.mpNumberDomBold;
    // Height comes from the configured point size plus 2 or 4 pixels, depending on the adapter.
    dc_.TextHeight = PointsToPixels(options_.mpNumberDomSizeFont) + (dc_.UseGDIPlus() ? 2 : 4);
    const QSize extent = dc_.TextExtent(text);
    int x = RoundPx(anchor.x() - extent.width() / 2.0);
    int y = RoundPx(anchor.y() - extent.height() / 2.0);
    if (events_.OnPaintAddress)
        events_.OnPaintAddress(x, y, o.Brush.Color, fontColor, background, border);

    dc_.Brush.Pattern = nullptr;
    dc_.Brush.Color = background;
    dc_.Brush.Style = options_.mpNumberDomFill ? bsSolid : bsClear;
    // With a height under an active 3D view, the number moves by the extrusion offset so it sits
    // on the raised block rather than on its footprint.
    if (View3DActive() && height > 0.000001f) {
        const TOffset e = ExtrusionOffset(height * View.K(), options_.View3DAngle);
        x += RoundPx(e.Dx);
        y += RoundPx(e.Dy);
    }
    if (options_.mpNumberDomBorder) {
        dc_.Brush.Color = border;
        dc_.Brush.Style = bsCross;
    }
    dc_.TextColor = fontColor;
    // Object opacity is applied only with the GDI+ path; opacity is reset to the global value in
    // either case.
    if (dc_.UseGDIPlus()) setObjectOpacity(alpha);
    dc_.Text(x, y, options_.mpNumberDomBorder, text, 0);
    restoreOpacity();
}

} // namespace kalvor::render
