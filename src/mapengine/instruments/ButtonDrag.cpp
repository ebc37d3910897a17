// SPDX-License-Identifier: MIT
#include "mapengine/instruments/ButtonDrag.h"

#include <cstdlib>

namespace kalvor::instruments {

void TButtonDrag::BeforePress(QPoint device, TMouseButton button, bool onlyButton) {
    if (!Enabled || active_ || button != mbLeft || !onlyButton ||
        instruments_.Instrument() != iPick)
        return;
    active_ = true;
    began_ = false;
    press_ = device;
    instruments_.BeginTemporary(iDragMap);
}

bool TButtonDrag::Move(QPoint device) {
    if (!active_ || began_) return true;
    const QPoint d = device - press_;
    if (std::abs(d.x()) <= 3 && std::abs(d.y()) < 4) return false;
    began_ = true;
    return true;
}

bool TButtonDrag::AfterRelease(QPoint device, TMouseButton button, TShiftState shift) {
    if (!active_ || button != mbLeft) return false;
    active_ = false;
    instruments_.EndTemporary();
    // A press used for edge scrolling is no click.
    if (began_ || !instruments_.LastPressReachedInstrument()) return false;
    instruments_.Pick(device, button, shift);
    return true;
}

} // namespace kalvor::instruments
