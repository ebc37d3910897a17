// SPDX-License-Identifier: MIT
// Edge scrolling and autoscroll of TMapInstruments: state machines paced by the scroll timer.
#include "mapengine/instruments/EdgeZones.h"
#include "mapengine/instruments/MapCursors.h"
#include "mapengine/instruments/MapInstruments.h"

#include <algorithm>

namespace kalvor::instruments {

void TMapInstruments::updateTimer() {
    const bool wanted = autoScroll_ || edgeRequested_;
    if (wanted == timerRunning_ || timer_ == nullptr) {
        timerRunning_ = wanted && timer_ != nullptr;
        return;
    }
    timerRunning_ = wanted;
    if (wanted)
        timer_->Start(std::max(1, view_.Options().DelayScroll));
    else
        timer_->Stop();
}

void TMapInstruments::scrolled() {
    if (OnViewScrolled) OnViewScrolled();
}

// A left or right press: true when it belongs to edge scrolling (a step was made, or a
// scroll is already running) and must not reach the instrument.
bool TMapInstruments::edgePress() {
    if (edgeRunning_) {
        buttonDown_ = false;
        return true;
    }
    const int zone =
        EdgeZone(pointer_, QSize(view_.View().ControlWidth(), view_.View().ControlHeight()),
                 view_.Options());
    if (zone == 0) return false;
    edgeRunning_ = edgeRequested_ = true;
    edgeSteps_ = 0;
    if (OnBeforeScroll) OnBeforeScroll();
    edgeStep();
    if (edgeSteps_ == 0) { // refused at once: the press is the instrument's
        edgeRunning_ = edgeRequested_ = false;
        return false;
    }
    updateTimer();
    return true;
}

// One step towards the zone the pointer is in now; none out of the zones (scrolling pauses).
void TMapInstruments::edgeStep() {
    const int zone =
        EdgeZone(pointer_, QSize(view_.View().ControlWidth(), view_.View().ControlHeight()),
                 view_.Options());
    if (zone == 0) return;
    const int step = view_.Options().StepScroll;
    if (!view_.Renderer().ScrollByPixels(ZoneDirection(zone), step, step)) return;
    ++edgeSteps_;
    scrolled();
}

// The release of the button: the loop ends; after any step the button counts as up and
// OnAfterScroll fires.
void TMapInstruments::endEdgeScroll() {
    if (!edgeRunning_) return;
    edgeRequested_ = edgeRunning_ = false;
    updateTimer();
    if (edgeSteps_ > 0) {
        buttonDown_ = false;
        if (OnAfterScroll) OnAfterScroll();
    }
}

void TMapInstruments::startAutoScroll(QPoint anchor) {
    autoScroll_ = true;
    anchor_ = anchor;
    updateTimer();
}

void TMapInstruments::autoScrollRound() {
    const auto step = AutoScrollStep(anchor_, pointer_);
    if (!step) return;
    showCursor(step->Cursor);
    if (view_.Renderer().ScrollByPixels(step->Direction, step->Dx, step->Dy)) scrolled();
    if (OnAfterScroll) OnAfterScroll();
}

void TMapInstruments::stopAutoScroll() {
    autoScroll_ = false;
    updateTimer();
    showCursor(instrumentCursor());
    const map::tOrxMapOptions& o = view_.Options();
    if (o.View3D && view_.View().Scale() >= o.MinScale3D) {
        // Strips drawn while scrolling keep the depth order of the views they were drawn in.
        view_.Renderer().MarkDirty();
        view_.Renderer().FullRedraw();
        scrolled();
    }
}

void TMapInstruments::TimerTick() {
    if (autoScroll_) autoScrollRound();
    if (edgeRequested_) edgeStep();
    updateTimer();
}

} // namespace kalvor::instruments
