// SPDX-License-Identifier: MIT
#include "gazetteer/SelectionDisplay.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalvor::gazetteer {
namespace {

// Only the picture and caption are set; value and info stay hidden.
TSelectionDisplay labelOnly(int picture, std::string caption) {
    TSelectionDisplay d;
    d.picture = picture;
    d.caption = std::move(caption);
    return d;
}

// The value is always shown. It is a link only for a non-empty name; otherwise the placeholder
// text appears.
TSelectionDisplay named(int picture, const char* caption, const std::string& name) {
    TSelectionDisplay d = labelOnly(picture, caption);
    d.valueShown = true;
    d.valueLink = !name.empty();
    d.value = name.empty() ? "< нет информации >" : cp1251::toUtf8(name);
    return d;
}

} // namespace

TSelectionDisplay selectionDisplay(const TSelection& s, const std::optional<TMeasuring>& m) {
    // Measuring takes precedence over any selection. Lengths are rounded to whole metres, so
    // 1234.6 becomes 1235.
    if (m) {
        char text[96];
        std::snprintf(text, sizeof text, "Длина = %lld м, сегмент = %lld м", std::llround(m->total),
                      std::llround(m->lastSegment));
        return labelOnly(16, text);
    }
    switch (s.kind) {
    case SelectionKind::Building: {
        TSelectionDisplay d = labelOnly(4, "Строение:");
        d.valueShown = true;
        // A building without a street shows the placeholder with no link and no info.
        if (s.street.empty()) {
            d.value = "< без адреса >";
            return d;
        }
        // With a street, the value is a link ending in a comma. The info shows the house, or a
        // placeholder that is not a link.
        d.value = cp1251::toUtf8(s.street) + ",";
        d.valueLink = true;
        d.infoShown = true;
        d.infoLink = !s.house.empty();
        d.info = s.house.empty() ? "< без номера >" : cp1251::toUtf8(s.house);
        return d;
    }
    case SelectionKind::Street:
        return named(15, "Улица:", s.street);
    case SelectionKind::Stop:
        return named(14, "Остановка:", s.stop);
    // Area and Nothing both fall here and show "Нет выделения" with picture 13.
    default:
        return labelOnly(13, "Нет выделения");
    }
}

int selectionSpacerWidth(int labelsWidth) {
    // For example, labels 200 pixels wide give 70; 300 pixels give 0.
    return std::max(0, 270 - labelsWidth);
}

} // namespace kalvor::gazetteer
