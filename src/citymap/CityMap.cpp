// SPDX-License-Identifier: MIT
#include "citymap/CityMap.h"

#include "gazetteer/Gazetteer.h"

#include <cmath>

namespace kalvor::citymap {

// The lambda captures `this`, so the destructor must unsubscribe with this stored id before the
// object goes; from then on every list change of the view reaches listChanged.
TtrCityMap::TtrCityMap(render::TMapView& view) : view_(view) {
    subscription_ = view_.Subscribe([this](const map::TListChange& c) { listChanged(c); });
}

TtrCityMap::~TtrCityMap() {
    // The lights leave the map before the city map goes; the view stays.
    OnRepaint = nullptr;
    render::TMapRenderer& r = view_.Renderer();
    const bool drawing = r.DrawingEnabled();
    r.SuspendDrawing();
    // Clear runs only for managers that hold lights, since it always redraws; the managers' own
    // destructors then find nothing left to remove.
    for (TtrLightManager* m : {&houseLights_, &rubricLights_, &otherLights_})
        if (m->Count() > 0) m->Clear();
    view_.Unsubscribe(subscription_);
    // The icon set is the member icons_, which dies with this object, so the view must stop
    // drawing from it here.
    view_.SetIconSet(nullptr);
    // Drawing is resumed only when it was on at entry, so a caller that had suspended it keeps it
    // suspended.
    if (drawing) r.ResumeDrawing();
}

void TtrCityMap::listChanged(const map::TListChange& change) {
    // Renumbering keeps each highlighted index pointing at the same object after objects are
    // inserted or deleted.
    change.Renumber(highlighted_);
    for (map::TMapEditor::TState& kept : kept_)
        if (!kept.Pending) kept.Current = change.Renumber(kept.Current);
    if (gazetteer_) gazetteer_->listChanged(change);
}

TtrCityMap::TKeepCurrent::TKeepCurrent(TtrCityMap& map) : map_(map) {
    // Each guard pushes its own saved state; because the destructor restores and pops the back,
    // nested guards unwind in reverse order.
    map_.kept_.push_back(map_.view_.Editor().SaveState());
}

TtrCityMap::TKeepCurrent::~TKeepCurrent() {
    map_.view_.Editor().RestoreState(map_.kept_.back());
    map_.kept_.pop_back();
}

int TtrCityMap::FindHouse(std::string_view street, std::string_view house) {
    // Class 1 limits the search to buildings; the house comes before the street in the lookup's
    // argument order.
    return view_.Lookup().FindByAddress(1, {}, house, street);
}

void TtrCityMap::Redraw() {
    view_.Renderer().FullRedraw();
    if (OnRepaint) OnRepaint();
}

// --- Highlights ---

void TtrCityMap::setInterval(int ms) {
    // The host is told only of real changes, so repeated calls with the same interval raise no
    // event.
    if (interval_ == ms) return;
    interval_ = ms;
    if (OnTimerInterval) OnTimerInterval(ms);
}

void TtrCityMap::HighlightObjects(std::span<const int> indices) {
    // The 10 ms interval makes the next BlinkTick come almost at once, so the inverted drawing
    // appears without waiting a whole blink period.
    setInterval(kFirstBlinkMs);
    highlighted_.assign(indices.begin(), indices.end());
    // The lookup and the renderer each get the same list, which is kept in highlighted_ so later
    // list changes can renumber it.
    view_.Lookup().SetFoundObjects(highlighted_);
    view_.Renderer().SetFoundObjects(highlighted_);
    Redraw();
}

void TtrCityMap::ClearHighlight() {
    highlighted_.clear();
    view_.Lookup().ClearFoundObjects();
    view_.Renderer().ClearFoundObjects();
    Redraw();
    // The interval goes back to 10 ms here too; interval_ starts at kBlinkMs, so BlinkTick changes
    // the pace only after one of these two calls.
    setInterval(kFirstBlinkMs);
    if (OnBlinkOff) OnBlinkOff();
}

bool TtrCityMap::BlinkTick() {
    const bool changed = view_.Renderer().BlinkTick();
    if (view_.Renderer().FoundObjects().empty()) highlighted_.clear(); // an emptied map
    // The quick first tick shows the highlight at once; then the usual pace, or none (with
    // nothing highlighted the usual pace too, until the next highlight).
    if (interval_ == kFirstBlinkMs) setInterval(changed && NoBlink ? kSteadyMs : kBlinkMs);
    if (changed && OnRepaint) OnRepaint();
    return changed;
}

// --- Showing objects ---

void TtrCityMap::GoToObjects(std::span<const int> indices, double scale) {
    if (Navigator) return;
    // A negative scale becomes 0, which LocateObjects takes as "fit the objects".
    view_.View().LocateObjects(view_.Map().Objects, indices, scale >= 0 ? scale : 0);
}

double TtrCityMap::findLimit() const {
    const double current = view_.View().Scale();
    // For example, with FindScale 60 a current scale of 45.3 gives 60, and 72.6 gives 73: the view
    // never has to zoom out just to locate something.
    return current < FindScale ? FindScale : std::round(current);
}

void TtrCityMap::showLimited(std::span<const int> indices, double limit) {
    render::TMapRenderer& r = view_.Renderer();
    r.SuspendDrawing();
    GoToObjects(indices, -1);
    // Larger scales are closer; if the fitted scale is, say, 150 and the limit is 60, the objects
    // are located again at 60. With Navigator set, both calls do nothing and only the repaint
    // happens.
    if (view_.View().Scale() > limit) GoToObjects(indices, limit);
    r.ResumeDrawing();
    if (OnRepaint) OnRepaint();
}

void TtrCityMap::ShowObjects(std::span<const int> indices) {
    showLimited(indices, findLimit());
}

void TtrCityMap::ShowObjectsKeepScale(std::span<const int> indices) {
    showLimited(indices, std::round(view_.View().Scale()));
}

void TtrCityMap::ShowWorldPoint(float x, float y) {
    render::TMapRenderer& r = view_.Renderer();
    r.SuspendDrawing();
    view_.View().MoveToPoint(findLimit(), x, y);
    r.ResumeDrawing();
    if (OnRepaint) OnRepaint();
}

void TtrCityMap::ShowRect(float x1, float y1, float x2, float y2) {
    view_.View().ZoomToRect(x1, y1, x2, y2);
    if (OnRepaint) OnRepaint();
}

// --- Turning ---

void TtrCityMap::turn(double degrees) {
    float cx = 0, cy = 0;
    view_.View().ViewCentre(cx, cy);
    // The current object turns with the rest (an active buffer is loaded again).
    view_.Editor().TurnAllObjects(degrees, cx, cy);
    // The map's angle moves opposite to the turn and wraps once each way: at angle 10, a turn of
    // 30 gives −20, then 340. Exactly 360 is kept as it is.
    angle_ -= degrees;
    if (angle_ > 360) angle_ -= 360;
    if (angle_ < 0) angle_ += 360;
}

void TtrCityMap::TurnMap(double degrees) {
    if (!std::isfinite(degrees)) return;
    render::TMapRenderer& r = view_.Renderer();
    r.SuspendDrawing();
    turn(degrees);
    r.ResumeDrawing();
    if (OnRepaint) OnRepaint();
    if (OnTurned) OnTurned();
}

bool TtrCityMap::RestoreView(double angle, double scale, float xWind, float yWind) {
    if (!std::isfinite(angle) || !std::isfinite(scale) || scale <= 0 || !std::isfinite(xWind) ||
        !std::isfinite(yWind))
        return false;
    render::TMapRenderer& r = view_.Renderer();
    r.SuspendDrawing();
    map::TViewGeometry& v = view_.View();
    v.SetScale(scale);
    v.SetXWind(xWind);
    v.SetYWind(yWind);
    // Because turn subtracts its argument, turning by angle_ − angle leaves angle_ equal to angle.
    // It turns about the centre of the view just set.
    if (angle_ != angle) turn(angle_ - angle);
    r.ResumeDrawing();
    if (OnRepaint) OnRepaint();
    if (OnTurned) OnTurned();
    return true;
}

} // namespace kalvor::citymap
