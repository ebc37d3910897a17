// SPDX-License-Identifier: MIT
#include "mapengine/render/FontFaces.h"

#include "platform/Cp1251.h"
#include "platform/Cp1251Qt.h"

#include <QFontMetricsF>

#include <cmath>
#include <map>
#include <string>

namespace kalvor::render {
namespace {

// Upper-casing goes through CP1251, so Cyrillic faces compare without regard to case too. Only
// spaces are trimmed; an empty or all-space face gives an empty key, which MapFontFamily maps to
// DejaVu Sans.
std::string trimmedUpper(std::string_view face) {
    std::string s = cp1251::toUpper(face);
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Ratio of the cell height (ascent + descent) to the em size of a family.
double cellPerEm(const QString& family) {
    // Each family is measured once, at 1000 pixels, so rounding in the metrics hardly moves the
    // ratio. A ratio outside (0.5, 3), NaN included through the negated test, falls back to 1.15.
    static std::map<QString, double> cache;
    auto it = cache.find(family);
    if (it != cache.end()) return it->second;
    QFont f(family);
    f.setPixelSize(1000);
    const QFontMetricsF m(f);
    double ratio = (m.ascent() + m.descent()) / 1000.0;
    if (!(ratio > 0.5 && ratio < 3.0)) ratio = 1.15;
    cache.emplace(family, ratio);
    return ratio;
}

// Kerning and hinting are turned off so that widths follow the face's design metrics and do not
// depend on the machine.
QFont baseFont(std::string_view face, bool bold, bool antialiased) {
    QFont f(MapFontFamily(face));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    return f;
}

} // namespace

QString MapFontFamily(std::string_view face) {
    const std::string key = trimmedUpper(face);
    if (key == "ARIAL CYR" || key == "ARIAL") return QStringLiteral("Liberation Sans");
    if (key == "TIMES NEW ROMAN CYR" || key == "TIMES NEW ROMAN")
        return QStringLiteral("Liberation Serif");
    if (key == "COURIER NEW CYR" || key == "COURIER NEW") return QStringLiteral("Liberation Mono");
    if (key == "TAHOMA" || key.empty()) return QStringLiteral("DejaVu Sans");
    // A face that matches none of the names is decoded from CP1251 and trimmed.
    return cp1251::toQString(face).trimmed();
}

QFont CellFont(std::string_view face, int cellHeight, bool bold, bool antialiased) {
    QFont f = baseFont(face, bold, antialiased);
    // Cell 12 with ratio 1.15 gives 10.43, which rounds to an em of 10 pixels. Any result below 1
    // is raised to 1.
    const int em = static_cast<int>(std::lround(cellHeight / cellPerEm(MapFontFamily(face))));
    f.setPixelSize(em < 1 ? 1 : em);
    return f;
}

QFont PointFont(std::string_view face, double points, bool bold, bool antialiased) {
    QFont f = baseFont(face, bold, antialiased);
    // 8 points give 8 × 96 / 72 = 10.67, so 11 pixels.
    const int em = static_cast<int>(std::lround(points * kMapDpi / 72.0));
    f.setPixelSize(em < 1 ? 1 : em);
    return f;
}

} // namespace kalvor::render
