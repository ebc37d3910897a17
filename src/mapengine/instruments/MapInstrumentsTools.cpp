// SPDX-License-Identifier: MIT
// The built-in instruments of TMapInstruments: measure, lens, regions, drag and pick.
#include "mapengine/instruments/MapInstruments.h"

#include <algorithm>
#include <cmath>

namespace kalvor::instruments {

// --- Measure ---

void TMapInstruments::measurePress(const TPointerEvent& e) {
    // A right press never adds a point. It clears the measure only when the options name the right
    // button as the cancel action; otherwise the points stay as they are.
    if (e.Button == mbRight) {
        if (view_.Options().CancelAction != map::orxRightButton) return;
        clearMeasure();
        if (Repaint) Repaint();
        return;
    }
    // The first press puts down two equal points: a fixed start and a moving end that measureMove
    // drags. Each later press appends a new moving end, so the press fixes the current end and the
    // last point keeps following the pointer.
    if (measure_.size() < 2)
        measure_.assign(2, e.World);
    else
        measure_.push_back(e.World);
    updateLengths();
}

void TMapInstruments::measureMove(const TPointerEvent& e) {
    // Before the first press there is no moving end to follow.
    if (measure_.size() < 2) return;
    measure_.back() = e.World;
    updateLengths();
}

void TMapInstruments::updateLengths() {
    const map::TViewGeometry& v = view_.View();
    dlina_ = v.PathLength(measure_);
    // The last segment is the span of the final two points, the one under the pointer. With fewer
    // than two points it is 0.
    lastSegment_ =
        measure_.size() >= 2 ? v.PathLength(std::span(measure_).subspan(measure_.size() - 2)) : 0;
    // OnMeasure receives the whole path length first, then the length of the last segment.
    if (OnMeasure) OnMeasure(dlina_, lastSegment_);
}

void TMapInstruments::clearMeasure() {
    measure_.clear();
    dlina_ = lastSegment_ = 0;
}

// --- Lens ---

double TMapInstruments::lensStep(bool zoomOut) const {
    const double scale = view_.View().Scale();
    // With mpLinzaDouble, a zoom-in step equals the scale, which doubles it, and a zoom-out step
    // is half the scale, which halves it. Otherwise the step is StepLinza percent of the scale:
    // scale 200 and a normalised step of 25 give 50.
    if (view_.Options().mpLinzaDouble) return zoomOut ? scale / 2 : scale;
    return scale * map::NormalizeStepLinza(view_.Options().StepLinza) / 100.0;
}

void TMapInstruments::lensPress(const TPointerEvent& e) {
    if (e.Button == mbRight) {
        // A right press zooms out around the pointer. A resulting scale of zero or below is
        // skipped, so a percentage step of 100 or more does nothing.
        const double scale = view_.View().Scale() - lensStep(true);
        if (scale > 0) view_.View().MoveToPoint(scale, e.World.X, e.World.Y);
        return;
    }
    lensActive_ = true;
    lens1_ = lens2_ = e.World;
}

void TMapInstruments::lensRelease(const TPointerEvent& e) {
    lensActive_ = false;
    lens2_ = e.World;
    constexpr double kMaxScale = 100000;
    // A drag of at least 3 world units in both directions zooms to that rectangle. A thinner drag
    // counts as a click and zooms in one step around the release point, capped at kMaxScale.
    if (std::fabs(lens2_.X - lens1_.X) >= 3 && std::fabs(lens2_.Y - lens1_.Y) >= 3) {
        view_.View().ZoomToRect(lens1_.X, lens1_.Y, lens2_.X, lens2_.Y);
        return;
    }
    const double scale = std::min(view_.View().Scale() + lensStep(false), kMaxScale);
    view_.View().MoveToPoint(scale, e.World.X, e.World.Y);
}

// --- Regions ---

void TMapInstruments::regionPress(const TPointerEvent& e) {
    // For the rectangle region, every press, whatever the button, restarts it as four equal
    // corners that regionMove then spreads out.
    if (instrument_ == iRegionRect) {
        region_.assign(4, e.World);
        return;
    }
    if (e.Button == mbRight) {
        if (view_.Options().CancelAction == map::orxRightButton) finishRegion();
        if (Repaint) Repaint();
        return;
    }
    // The polygon is seeded with three equal points and grows by one point per press. Only the
    // last point follows the pointer, and the lookup reselects from the outline after every
    // change.
    if (region_.empty())
        region_.assign(3, e.World);
    else
        region_.push_back(e.World);
    lookup_.SelectRegion(region_);
}

void TMapInstruments::regionMove(const TPointerEvent& e) {
    if (region_.empty()) return;
    if (instrument_ == iRegionRect) {
        // The press corner stays fixed, and the other three corners are built in order around the
        // rectangle from it and the pointer. The outline therefore stays a closed rectangle
        // whichever way the drag goes.
        const map::TMapPoint a = region_[0];
        region_ = {a, {e.World.X, a.Y}, e.World, {a.X, e.World.Y}};
        return;
    }
    region_.back() = e.World;
    lookup_.SelectRegion(region_);
}

void TMapInstruments::finishRegion() {
    // Nothing is reported when no region was drawn.
    if (region_.empty()) return;
    // The selection is copied before the outline is cleared, so the callback receives the final
    // set.
    const std::vector<int> selected = lookup_.MultiSelection();
    region_.clear();
    if (OnAfterRegion) OnAfterRegion(selected);
}

// --- Drag ---

void TMapInstruments::dragPress(const TPointerEvent& e) {
    // The view centre and the device point are kept from the press. Each move is measured from
    // them and not from the previous move, so small moves do not add up rounding.
    view_.View().ViewCentre(dragCentreX_, dragCentreY_);
    pressDevice_ = e.Device;
    dragging_ = true;
}

void TMapInstruments::dragMove(const TPointerEvent& e) {
    // dragGuard_ makes a move that arrives while an earlier one is still inside this method return
    // at once.
    if (!dragging_ || dragGuard_) return;
    dragGuard_ = true;
    map::TViewGeometry& v = view_.View();
    // Pixels become world units through 100 / scale: at scale 200, a 50-pixel drag shifts the
    // centre by 25 units. The centre moves against the pointer, so the map follows the pointer.
    const double a = (e.Device.x() - pressDevice_.x()) * 100.0 / v.Scale();
    const double b = (e.Device.y() - pressDevice_.y()) * 100.0 / v.Scale();
    const double cx = dragCentreX_ - a, cy = dragCentreY_ - b;
    const map::TWorldRect& ext = v.Extents();
    const bool inside = cx >= ext.Left && cx <= ext.Right && cy >= ext.Top && cy <= ext.Bottom;
    // With LockScrollOutMap on, a centre outside the map extents is refused, and the view stays at
    // the last accepted position.
    if (!view_.Options().LockScrollOutMap || inside)
        v.MoveToPoint(v.Scale(), static_cast<float>(cx), static_cast<float>(cy));
    dragGuard_ = false;
}

// --- Pick ---

void TMapInstruments::pickPress(const TPointerEvent& e) {
    // A press that lands on an editing handle is taken by the editor and leaves the selection
    // unchanged.
    if (pickEditing_ && pickEditing_->PressHandles(e)) {
        if (Repaint) Repaint();
        return;
    }
    if (pickEditing_) pickEditing_->BeforeSelect(e);
    // The old current index is kept so that AfterSelect can compare it with the new one.
    const int previous = lookup_.CurrentIndex();
    int found = -1;
    if (e.Button == mbLeft) {
        // The left button picks at the point and passes along whether Shift is held. The right
        // button only looks up the object under the point, and a miss there clears the selection.
        found = lookup_.PickAt(e.World.X, e.World.Y, (e.Shift & ssShift) != 0);
    } else if (found = lookup_.FindObjectAt(e.World.X, e.World.Y); found >= 0) {
        lookup_.SelectedObject = true; // the right button keeps the multi-selection
    } else {
        lookup_.SelectRegion({}); // empties the multi-selection
        lookup_.SelectedObject = false;
    }
    if (pickEditing_) pickEditing_->AfterSelect(e, found, previous);
    if (Repaint) Repaint();
    if (OnPicked) OnPicked(e.Device);
}

// Stores the device point and shift state first, then runs the same path as a real press with an
// event built from them.
void TMapInstruments::Pick(QPoint device, TMouseButton button, TShiftState shift) {
    store(device, shift);
    pickPress(event(device, button, shift));
}

} // namespace kalvor::instruments
