// SPDX-License-Identifier: MIT
#pragma once
// TMapInstruments: what the map control does with the mouse, without a window. The host
// feeds it pointer positions in control pixels, buttons, the shift state and the ticks of an
// injected scroll timer; it changes the view of a TMapView, selects through a TMapLookup,
// and tells the host what to repaint and which cursor to show.
//
// Per event, in this order:
//  - press: a double click's own press may be ignored; the middle button starts autoscroll;
//    a left or right press in an edge zone scrolls the map (a press that scrolled never
//    reaches the instrument); otherwise the press goes to the current instrument;
//  - move: in an edge zone only the zone cursor changes; otherwise the instrument's cursor
//    returns and the move goes to the instrument of the last pressed button;
//  - release: finishes the lens, autoscroll, a rubber-band region, a drag, edge scrolling;
//  - timer tick: one edge-scroll step or autoscroll round.
// Scrolling is a state machine paced by the timer: it never waits or runs an event loop, so
// the host may destroy the control at any time (call Cancel first to stop the timer).
//
// Built-in instruments: iMeasure, iPick, iLinza, iRegion, iRegionRect, iDragMap. The others
// do nothing here; their areas add them through SetHandler. Units: device pixels with y
// down for pointer positions; world units for the measure line, region and lens corners;
// metres for lengths. References given to the constructor are not owned and must outlive
// this object. Main thread only.
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/instruments/Instrument.h"
#include "mapengine/instruments/InstrumentHandler.h"
#include "mapengine/instruments/MeasureLabel.h"
#include "mapengine/instruments/ScrollTimer.h"
#include "mapengine/render/MapView.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

namespace kalvor::instruments {

class TMapInstruments {
public:
    // `timer` may be null: edge scrolling then makes its first step only, autoscroll none.
    TMapInstruments(render::TMapView& view, map::TMapLookup& lookup, IScrollTimer* timer);
    TMapInstruments(const TMapInstruments&) = delete;
    TMapInstruments& operator=(const TMapInstruments&) = delete;

    // --- The instrument ---
    TInstrument Instrument() const { return instrument_; }
    // Leaving iMeasure empties the measure line, leaving a region instrument its outline,
    // leaving the lens drops its rectangle, leaving another one tells its handler (Leave);
    // the cursor follows; fires OnChangeInstrument.
    void SetInstrument(TInstrument instrument);
    // A tool held only while a key or button is (the host's temporary tools): the chosen
    // instrument comes back with EndTemporary. Both fire OnChangeInstrument.
    void BeginTemporary(TInstrument instrument);
    void EndTemporary();
    bool Temporary() const { return temporary_; }
    // The instrument the user chose (the temporary one's predecessor while one is held).
    TInstrument ChosenInstrument() const { return temporary_ ? chosen_ : instrument_; }
    // The map control the instruments work on (handlers redraw through it).
    render::TMapView& MapView() const { return view_; }
    // Adds the handling of an instrument that has none here (or more to a built-in one);
    // not owned; null removes it.
    void SetHandler(TInstrument instrument, IInstrumentHandler* handler);
    // Object editing around the pick instrument's selection; not owned; null removes it.
    void SetPickEditing(IPickEditing* editing) { pickEditing_ = editing; }

    // --- Input ---
    void Press(QPoint device, TMouseButton button, TShiftState shift);
    void Move(QPoint device, TShiftState shift);
    void Release(QPoint device, TMouseButton button, TShiftState shift);
    // Stands for the second press of a double click (window systems deliver it so): with the
    // lens and the pick tool it is an ordinary press; with CancelAction orxRightButton it is
    // ignored; with orxDblClick it ends a measurement or a region (the outline's
    // OnAfterRegion) or is handed to the instrument's handler, and goes no further.
    void DoubleClick(QPoint device, TMouseButton button, TShiftState shift);
    void TimerTick();
    // Stops scrolling and the timer and drops a lens rectangle, without events (the window is
    // closing or lost the pointer).
    void Cancel();
    // What the pick tool does on a press at `device`: finds the topmost object, updates the
    // selection (Shift with the left button toggles; the left button alone selects only it;
    // nothing found empties it), repaints and fires OnPicked. For hosts that pick on release.
    void Pick(QPoint device, TMouseButton button, TShiftState shift);

    // --- State the overlays draw ---
    const std::vector<map::TMapPoint>& MeasurePoints() const { return measure_; }
    bool Measuring() const { return measure_.size() >= 2; }
    double Dlina() const { return dlina_; }             // metres, last OnMeasure
    double LastSegment() const { return lastSegment_; } // metres, last OnMeasure
    // The length label on the last segment (LastSegment or Dlina as MeasureType says);
    // invisible while not measuring, with ShowMeasure off, or when the segment has no
    // length or lies wholly outside the control.
    TMeasureLabel MeasureLabel() const;
    const std::vector<map::TMapPoint>& RegionOutline() const { return region_; }
    bool LensActive() const { return lensActive_; }
    map::TMapPoint LensCorner1() const { return lens1_; }
    map::TMapPoint LensCorner2() const { return lens2_; }
    bool AutoScrollActive() const { return autoScroll_; }
    QPoint AutoScrollAnchor() const { return anchor_; }
    bool EdgeScrolling() const { return edgeRequested_; }
    bool ButtonDown() const { return buttonDown_; }
    // Whether the last press went to the instrument (false: ignored or used for scrolling).
    bool LastPressReachedInstrument() const { return pressReached_; }
    int ShownCursor() const { return shownCursor_; }
    QPoint PointerDevice() const { return pointer_; }

    // --- Events ---
    std::function<void()> OnChangeInstrument;
    // Lengths in metres of the whole measure line and of its last segment.
    std::function<void(double dlina, double lastSegment)> OnMeasure;
    // A region was finished, with the selected objects (OnRegion is the lookup's).
    std::function<void(const std::vector<int>& selected)> OnAfterRegion;
    std::function<void()> OnBeforeScroll; // edge scrolling starts
    std::function<void()> OnAfterScroll;  // edge scrolling made steps; every autoscroll round
    // Every cursor the control wants goes through here first: set `active` to show `cursor`
    // as changed by the handler instead.
    std::function<void(int& cursor, bool& active)> OnCursorChange;

    // --- Host hooks ---
    std::function<void(int cursor)> ShowCursor;    // the cursor to show changed (0 = default)
    std::function<void()> Repaint;                 // the whole window
    std::function<void(const QRect&)> RepaintRect; // part of the window (overlays moved)
    std::function<void()> OnViewScrolled; // the view was moved by pixels here (repaint, mini-map)
    std::function<void(QPoint device)> OnPicked; // the pick tool ran (the host's click)
    // While an object is selected, on every move out of the edge zones: the editing
    // instruments choose their cursor (a cursor number), or leave the instrument's (-1).
    std::function<int(QPoint device)> OnChooseEditingCursor;

    // The device rectangles of the instrument overlays (measure line, its last segment, the
    // label, region outline, lens rectangle, autoscroll anchor); empty when not shown.
    struct TOverlayPiece {
        QRect Rect;
        std::size_t Key = 0; // changes whenever what is drawn there changes
        friend bool operator==(const TOverlayPiece&, const TOverlayPiece&) = default;
    };
    using TOverlayPieces = std::array<TOverlayPiece, 6>;
    TOverlayPieces OverlayPieces() const;

private:
    friend class TOverlayWatch;
    TPointerEvent event(QPoint device, TMouseButton button, TShiftState shift) const;
    map::TMapPoint toWorld(QPoint device) const;
    void store(QPoint device, TShiftState shift);
    int instrumentCursor() const;
    void showCursor(int wanted);
    void applyInstrument(TInstrument instrument);
    void dispatchPress(const TPointerEvent& e);
    void dispatchMove(const TPointerEvent& e);
    IInstrumentHandler* handler() const;

    void measurePress(const TPointerEvent& e);
    void measureMove(const TPointerEvent& e);
    void updateLengths();
    void clearMeasure();
    void lensPress(const TPointerEvent& e);
    void lensRelease(const TPointerEvent& e);
    double lensStep(bool zoomOut) const;
    void regionPress(const TPointerEvent& e);
    void regionMove(const TPointerEvent& e);
    void finishRegion();
    void dragPress(const TPointerEvent& e);
    void dragMove(const TPointerEvent& e);
    void pickPress(const TPointerEvent& e);

    // Edge scrolling and autoscroll (MapInstrumentsScroll.cpp).
    bool edgePress();
    void edgeStep();
    void endEdgeScroll();
    void startAutoScroll(QPoint anchor);
    void autoScrollRound();
    void stopAutoScroll();
    void updateTimer();
    void scrolled();

    render::TMapView& view_;
    map::TMapLookup& lookup_;
    IScrollTimer* timer_;
    std::array<IInstrumentHandler*, kInstrumentCount> handlers_{};
    IPickEditing* pickEditing_ = nullptr;
    TInstrument instrument_ = iPick;
    TInstrument chosen_ = iPick;
    bool temporary_ = false;

    QPoint pointer_;
    map::TMapPoint pointerWorld_;
    TShiftState shift_ = 0;
    int lastButton_ = -1; // TMouseButton of the last press, -1 before any
    bool buttonDown_ = false;
    QPoint pressDevice_;
    map::TMapPoint pressWorld_;
    bool pressReached_ = false;
    bool ignoreNextPress_ = false;
    int shownCursor_ = 0;

    std::vector<map::TMapPoint> measure_;
    double dlina_ = 0, lastSegment_ = 0;
    std::vector<map::TMapPoint> region_;
    bool lensActive_ = false;
    map::TMapPoint lens1_, lens2_;
    bool dragging_ = false, dragGuard_ = false;
    float dragCentreX_ = 0, dragCentreY_ = 0;

    bool autoScroll_ = false;
    QPoint anchor_;
    bool edgeRunning_ = false, edgeRequested_ = false;
    int edgeSteps_ = 0;
    bool timerRunning_ = false;
};

} // namespace kalvor::instruments
