// SPDX-License-Identifier: MIT
#include "mapengine/instruments/MapInstruments.h"

#include "mapengine/instruments/EdgeZones.h"
#include "mapengine/instruments/MapCursors.h"
#include "mapengine/instruments/MeasureLabel.h"
#include "mapengine/render/PointConversion.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kalvor::instruments {

// Repaints, when an input handler returns, the overlay pieces that changed: the old place
// and the new place of each.
class TOverlayWatch {
public:
    // Takes the snapshot of every overlay piece when constructed, so a handler must create the
    // watch before it changes any state that the overlays draw.
    explicit TOverlayWatch(TMapInstruments& owner)
        : owner_(owner), before_(owner.OverlayPieces()) {}
    // Runs on every exit path of the handler, early returns included. So a piece that moved,
    // changed or vanished is always repainted once the event is done.
    ~TOverlayWatch() {
        // Without a RepaintRect hook, nothing is compared; the host then relies on Repaint.
        if (!owner_.RepaintRect) return;
        const TMapInstruments::TOverlayPieces after = owner_.OverlayPieces();
        for (std::size_t i = 0; i < after.size(); ++i) {
            // A piece counts as unchanged only when both its rectangle and its key match, so a
            // label whose text changes inside the same box is still repainted.
            if (before_[i] == after[i]) continue;
            // The old place is repainted so that whatever was drawn there gets erased; an empty
            // rectangle means the piece was not shown before.
            if (!before_[i].Rect.isEmpty()) owner_.RepaintRect(before_[i].Rect);
            if (!after[i].Rect.isEmpty()) owner_.RepaintRect(after[i].Rect);
        }
    }
    TOverlayWatch(const TOverlayWatch&) = delete;
    TOverlayWatch& operator=(const TOverlayWatch&) = delete;

private:
    TMapInstruments& owner_;
    TMapInstruments::TOverlayPieces before_;
};

namespace {

// Combines one value into the key. The order matters, so the same points in another order give
// another key.
void mix(std::size_t& key, long long v) {
    key ^= std::hash<long long>{}(v) + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
}

// Box and key of device points; the box grown by `grow` pixels.
TMapInstruments::TOverlayPiece piece(const std::vector<QPoint>& points, int grow) {
    TMapInstruments::TOverlayPiece p;
    if (points.empty()) return p;
    int x1 = points[0].x(), y1 = points[0].y(), x2 = x1, y2 = y1;
    // The key starts from the point count, so an outline that gains a point changes its key even
    // if its box stays the same.
    p.Key = points.size();
    for (const QPoint& q : points) {
        x1 = std::min(x1, q.x()), y1 = std::min(y1, q.y());
        x2 = std::max(x2, q.x()), y2 = std::max(y2, q.y());
        mix(p.Key, q.x()), mix(p.Key, q.y());
    }
    // QRect from two corners includes both of them. For example, points (10,20) and (30,5) with
    // grow 3 give the box from (7,2) to (33,23). A single point still gives a non-empty box.
    p.Rect = QRect(QPoint(x1, y1), QPoint(x2, y2)).adjusted(-grow, -grow, grow, grow);
    return p;
}

} // namespace

TMapInstruments::TMapInstruments(render::TMapView& view, map::TMapLookup& lookup,
                                 IScrollTimer* timer)
    : view_(view), lookup_(lookup), timer_(timer) {}

map::TMapPoint TMapInstruments::toWorld(QPoint device) const {
    float x = static_cast<float>(device.x()), y = static_cast<float>(device.y());
    // ScreenToWorld converts the pair in place, in float precision.
    view_.View().ScreenToWorld(x, y);
    return {x, y};
}

TPointerEvent TMapInstruments::event(QPoint device, TMouseButton button, TShiftState shift) const {
    return {device, toWorld(device), button, shift};
}

void TMapInstruments::store(QPoint device, TShiftState shift) {
    pointer_ = device;
    pointerWorld_ = toWorld(device);
    shift_ = shift;
}

IInstrumentHandler* TMapInstruments::handler() const {
    // An instrument number out of range falls back to the handler of instrument 0.
    return handlers_[instrument_ < kInstrumentCount ? instrument_ : 0];
}

void TMapInstruments::SetHandler(TInstrument instrument, IInstrumentHandler* handler) {
    // Out-of-range numbers are ignored, so handlers_ is never written past its end.
    if (instrument < kInstrumentCount) handlers_[instrument] = handler;
}

// --- Cursors ---

int TMapInstruments::instrumentCursor() const {
    if (instrument_ == iLinza) return crLinza;
    if (instrument_ == iDragMap) return crHand;
    return crDefault;
}

void TMapInstruments::showCursor(int wanted) {
    int cursor = wanted;
    bool active = false;
    // The handler may rewrite `cursor`, but its choice counts only when it also sets `active`;
    // otherwise the wanted cursor is restored.
    if (OnCursorChange) OnCursorChange(cursor, active);
    if (!active) cursor = wanted;
    // ShowCursor is called only on a real change, with shownCursor_ as the cache.
    if (cursor == shownCursor_) return;
    shownCursor_ = cursor;
    if (ShowCursor) ShowCursor(cursor);
}

// --- The instrument ---

void TMapInstruments::applyInstrument(TInstrument instrument) {
    // The watch makes sure that the overlays dropped below, such as the measure line, region or
    // lens, are erased.
    TOverlayWatch watch(*this);
    if (instrument_ == iMeasure && instrument != iMeasure) clearMeasure();
    // The outline is dropped even when switching between iRegion and iRegionRect.
    if ((instrument_ == iRegion || instrument_ == iRegionRect) && instrument != instrument_)
        region_.clear();
    lensActive_ = false;
    dragging_ = false;
    instrument_ = instrument;
    showCursor(instrumentCursor());
    // The vertex markers are shown only for iLine and iPolygon.
    view_.Renderer().VertexMarkers = instrument == iLine || instrument == iPolygon;
    // When the objects' points are shown, the whole scene is marked dirty and redrawn, so that the
    // new VertexMarkers setting reaches every object.
    if (view_.Options().ShowPointsObject) {
        view_.Renderer().MarkDirty();
        view_.Renderer().FullRedraw();
    }
    if (Repaint) Repaint();
    if (OnChangeInstrument) OnChangeInstrument();
}

void TMapInstruments::SetInstrument(TInstrument instrument) {
    const TInstrument left = ChosenInstrument();
    // Leave goes to the chosen instrument, not to a temporary one being held. For example, with
    // iPick chosen and iDragMap held, SetInstrument(iMeasure) calls Leave on the iPick handler and
    // ends the temporary mode.
    if (instrument != left && left < kInstrumentCount && handlers_[left]) handlers_[left]->Leave();
    temporary_ = false;
    applyInstrument(instrument);
}

void TMapInstruments::BeginTemporary(TInstrument instrument) {
    // A nested BeginTemporary keeps the first chosen instrument, so EndTemporary returns to it and
    // not to the previous temporary tool.
    if (!temporary_) chosen_ = instrument_;
    temporary_ = true;
    applyInstrument(instrument);
}

void TMapInstruments::EndTemporary() {
    if (!temporary_) return;
    temporary_ = false;
    applyInstrument(chosen_);
}

// --- Input ---

void TMapInstruments::Press(QPoint device, TMouseButton button, TShiftState shift) {
    // This is reset before the ignore check, so an ignored press reports false.
    pressReached_ = false;
    if (ignoreNextPress_) {
        ignoreNextPress_ = false;
        return;
    }
    // The watch is created only after the ignore check, because an ignored press changes nothing.
    TOverlayWatch watch(*this);
    // The pointer is stored before edgePress, which reads pointer_ to find the zone.
    store(device, shift);
    buttonDown_ = true;
    pressDevice_ = device;
    pressWorld_ = pointerWorld_;
    // The last button is recorded even for the middle button; Move then dispatches nothing until a
    // left or right press happens.
    lastButton_ = button;
    if (button == mbMiddle) {
        startAutoScroll(device);
        return;
    }
    // Other buttons update the pointer and buttonDown_ but reach no instrument.
    if (button != mbLeft && button != mbRight) return;
    if (edgePress()) return;
    pressReached_ = true;
    dispatchPress(event(device, button, shift));
}

void TMapInstruments::dispatchPress(const TPointerEvent& e) {
    switch (instrument_) {
    case iMeasure:
        measurePress(e);
        break;
    case iPick:
        pickPress(e);
        break;
    case iLinza:
        lensPress(e);
        break;
    case iRegion:
    case iRegionRect:
        regionPress(e);
        break;
    case iDragMap:
        dragPress(e);
        break;
    default:
        break;
    }
    // The built-in part runs first, so a handler added to a built-in instrument sees the state
    // that the built-in part has just updated.
    if (IInstrumentHandler* h = handler()) h->Press(e);
}

void TMapInstruments::Move(QPoint device, TShiftState shift) {
    TOverlayWatch watch(*this);
    store(device, shift);
    // Inside an edge zone, only the cursor changes and the move reaches no instrument, even during
    // a drag.
    if (const int zone =
            EdgeZone(device, QSize(view_.View().ControlWidth(), view_.View().ControlHeight()),
                     view_.Options());
        zone != 0) {
        showCursor(zone);
        return;
    }
    const int editing =
        lookup_.SelectedObject && OnChooseEditingCursor ? OnChooseEditingCursor(device) : -1;
    if (editing != -1)
        showCursor(editing);
    else if (!autoScroll_)
        showCursor(instrumentCursor());
    // The move is dispatched with the last pressed button whether or not that button is still
    // held.
    if (lastButton_ != mbLeft && lastButton_ != mbRight) return;
    dispatchMove(event(device, static_cast<TMouseButton>(lastButton_), shift));
}

void TMapInstruments::dispatchMove(const TPointerEvent& e) {
    const bool left = e.Button == mbLeft;
    switch (instrument_) {
    case iMeasure:
        measureMove(e);
        break;
    case iLinza:
        // Only a left-button move with an open lens rectangle moves its second corner.
        if (left && lensActive_) lens2_ = e.World;
        break;
    case iRegion:
        regionMove(e);
        break;
    case iRegionRect:
        // iRegion accepts moves of both buttons; iRegionRect accepts only left-button moves.
        if (left) regionMove(e);
        break;
    case iDragMap:
        dragMove(e);
        break;
    default:
        break;
    }
    // The right button moves only the instruments that draw or drag with it.
    static constexpr bool rightMoves[kInstrumentCount] = {
        false, true,  false, true,  false, true,  false, true,  true,  false,
        false, false, false, false, true,  false, true,  false, false, false};
    // Left-button moves always reach the handler; right-button moves reach it only where the table
    // holds true for the instrument's number.
    if (IInstrumentHandler* h = handler(); h && (left || rightMoves[instrument_])) h->Move(e);
}

void TMapInstruments::Release(QPoint device, TMouseButton button, TShiftState shift) {
    TOverlayWatch watch(*this);
    store(device, shift);
    buttonDown_ = false;
    const TPointerEvent e = event(device, button, shift);
    bool repaint = false;
    if (lensActive_) {
        lensRelease(e);
        repaint = true;
    }
    // A release of any button stops autoscroll.
    if (autoScroll_) {
        stopAutoScroll();
        repaint = true;
    }
    if (instrument_ == iRegionRect && !region_.empty()) {
        lookup_.SelectRegion(region_);
        // The selection is read before the outline is cleared, and the callback receives it.
        const std::vector<int> selected = lookup_.MultiSelection();
        region_.clear();
        if (OnAfterRegion) OnAfterRegion(selected);
        repaint = true;
    }
    if (instrument_ == iDragMap && view_.Options().View3D &&
        view_.View().Scale() >= view_.Options().MinScale3D) {
        // The depth order of raised blocks depends on the view: strips drawn while dragging
        // may disagree with their neighbours.
        view_.Renderer().MarkDirty();
        view_.Renderer().FullRedraw();
        repaint = true;
    }
    // While edge scrolling is requested, the press point is kept rather than moved to the release
    // point.
    if (!edgeRequested_) {
        pressDevice_ = device;
        pressWorld_ = e.World;
        dragging_ = false;
    }
    // The handler sees the release before the repaint. endEdgeScroll runs last, so OnAfterScroll
    // follows the handler.
    if (IInstrumentHandler* h = handler()) h->Release(e);
    if (repaint && Repaint) Repaint();
    endEdgeScroll();
}

void TMapInstruments::DoubleClick(QPoint device, TMouseButton button, TShiftState shift) {
    if (instrument_ == iLinza || instrument_ == iPick) {
        // Press creates its own watch and does its own dispatch.
        Press(device, button, shift);
        return;
    }
    if (view_.Options().CancelAction == map::orxRightButton) {
        // Clearing this flag marks the press that arrived with the double click as not reaching
        // the instrument.
        pressReached_ = false; // the double click's own press
        return;
    }
    TOverlayWatch watch(*this);
    store(device, shift);
    pressReached_ = false;
    if (instrument_ == iMeasure) {
        clearMeasure();
    } else if (instrument_ == iRegion) {
        finishRegion();
    } else if (IInstrumentHandler* h = handler()) {
        h->DoubleClick(event(device, button, shift));
    } else {
        // Without a handler, the double click acts as a press. Press repaints through its watch,
        // so the full Repaint below is skipped.
        Press(device, button, shift);
        return;
    }
    if (Repaint) Repaint();
}

void TMapInstruments::Cancel() {
    // Cancel creates no watch and calls no repaint hook; the measure line and the region outline
    // stay. With both scroll flags cleared, updateTimer stops the timer.
    edgeRequested_ = edgeRunning_ = false;
    autoScroll_ = false;
    lensActive_ = false;
    dragging_ = false;
    buttonDown_ = false;
    updateTimer();
}

// --- Overlay pieces ---

TMeasureLabel TMapInstruments::MeasureLabel() const {
    const map::tOrxMapOptions& o = view_.Options();
    // A default label is returned, which the header describes as invisible.
    if (instrument_ != iMeasure || measure_.size() < 2 || !o.ShowMeasure) return {};
    const render::TViewParams v = view_.Renderer().ViewParams();
    const map::TMapPoint a = measure_[measure_.size() - 2], b = measure_.back();
    const QString text =
        MeasureLabelText(o.MeasureType == map::orxMeasureAllSegments ? dlina_ : lastSegment_);
    return LayoutMeasureLabel(render::ToDevice(v, a.X, a.Y), render::ToDevice(v, b.X, b.Y), text,
                              QSize(v.Width, v.Height), MeasureLabelFont(o));
}

TMapInstruments::TOverlayPieces TMapInstruments::OverlayPieces() const {
    TOverlayPieces pieces;
    const render::TViewParams v = view_.Renderer().ViewParams();
    std::vector<QPoint> device;
    if (instrument_ == iMeasure && measure_.size() >= 2) {
        // Piece 0 is the line up to the second-to-last point, so it exists only from three points
        // on; piece 1 is the last segment alone.
        render::ConvertPoints(v, std::span(measure_).first(measure_.size() - 1), device);
        if (device.size() >= 2) pieces[0] = piece(device, 3);
        render::ConvertPoints(v, std::span(measure_).last(2), device);
        pieces[1] = piece(device, 3);
        if (const TMeasureLabel label = MeasureLabel(); label.Visible) {
            pieces[2].Rect = label.Bounds;
            pieces[2].Key = qHash(label.Text);
            // The origin and angle enter the key in sixteenths, so a shift of 1/16 repaints. For
            // example, x 10.3 enters as 165.
            mix(pieces[2].Key, std::lround(label.Origin.x() * 16));
            mix(pieces[2].Key, std::lround(label.Origin.y() * 16));
            mix(pieces[2].Key, std::lround(label.Angle * 16));
        }
    }
    if (!region_.empty()) {
        render::ConvertPoints(v, region_, device);
        // The box grows by half the frame width plus 2; for example, WidthRectLinza 4 gives 4
        // pixels.
        pieces[3] = piece(device, view_.Options().WidthRectLinza / 2 + 2);
    }
    if (lensActive_) {
        device = {render::ToDevice(v, lens1_.X, lens1_.Y), render::ToDevice(v, lens2_.X, lens2_.Y)};
        pieces[4] = piece(device, view_.Options().WidthRectLinza / 2 + 2);
    }
    if (autoScroll_) {
        const QSize s = ScrollMarkImage().size();
        pieces[5].Rect = QRect(anchor_ - QPoint(s.width() / 2, s.height() / 2), s);
        // The constant key 1 makes the marker differ from a hidden piece, so its appearance and
        // each move of the anchor are repainted.
        pieces[5].Key = 1;
    }
    return pieces;
}

} // namespace kalvor::instruments
