// SPDX-License-Identifier: MIT
#include "mapengine/instruments/ButtonDrag.h"

#include <cstdlib>

namespace kalvor::instruments {

// The button is recorded before any check, so LastPress reports every press, even one that starts
// no drag. A second press while a drag is held is ignored, and the first press's button stays the
// one that ends it.
void TButtonDrag::BeforePress(QPoint device, TMouseButton button, bool onlyButton) {
    lastPress_ = button;
    const TInstrument tool = instruments_.Instrument();
    const bool left = button == mbLeft && onlyButton && tool == iPick;
    const bool right = button == mbRight && (tool == iPick || tool == iZametka);
    if (!Enabled || active_ || !(left || right)) return;
    active_ = true;
    button_ = button;
    began_ = false;
    press_ = device;
    instruments_.BeginTemporary(iDragMap);
}

bool TButtonDrag::Move(QPoint device) {
    if (!active_ || began_) return true;
    const QPoint d = device - press_;
    // Both tests let the pointer stray up to 3 whole pixels either way and still count as a press:
    // an offset of (3, 3) returns false, while (4, 0) or (0, 4) starts the drag.
    if (std::abs(d.x()) <= 3 && std::abs(d.y()) < 4) return false;
    began_ = true;
    return true;
}

bool TButtonDrag::AfterRelease(QPoint device, TMouseButton button, TShiftState shift) {
    // A release of any other button leaves the drag active.
    if (!active_ || button != button_) return false;
    active_ = false;
    instruments_.EndTemporary();
    // A press used for edge scrolling is no click.
    if (began_ || !instruments_.LastPressReachedInstrument()) return false;
    instruments_.Pick(device, button, shift);
    return true;
}

void TButtonDrag::Leave() {
    // A left-button drag is not ended by leaving the map; only its own release ends it.
    if (!active_ || button_ != mbRight) return;
    active_ = false;
    instruments_.EndTemporary();
}

} // namespace kalvor::instruments
