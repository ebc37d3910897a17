// SPDX-License-Identifier: MIT
#include "citymap/LocateMapAdapter.h"

#include <algorithm>
#include <cmath>

namespace kalvor::citymap {

int TLocateMapAdapter::findHouse(std::string_view street, std::string_view house) {
    return map_.FindHouse(street, house);
}

const map::TORXMapObjectMem* TLocateMapAdapter::object(int index) const {
    const auto& objects = map_.MapView().Map().Objects;
    // Any index outside the list gives null, and every adapter call that takes an index relies on
    // this check.
    if (index < 0 || index >= static_cast<int>(objects.size())) return nullptr;
    return &objects[static_cast<std::size_t>(index)];
}

map::TAdres TLocateMapAdapter::objectAddress(int index) const {
    const auto* o = object(index);
    // An invalid index gives an empty default address.
    return o ? map_.MapView().Map().ObjectAddress(*o) : map::TAdres{};
}

void TLocateMapAdapter::selectObject(int index) {
    // Loading makes the object the user's current one in the edit buffer; invalid indices are
    // ignored.
    if (object(index)) map_.MapView().Editor().LoadObject(index);
}

void TLocateMapAdapter::blink(std::span<const int> indices) {
    map_.HighlightObjects(indices);
}

void TLocateMapAdapter::stopBlinking() {
    // Clearing only when something is highlighted avoids a redraw and a spurious OnBlinkOff.
    if (!map_.Highlighted().empty()) map_.ClearHighlight();
}

void TLocateMapAdapter::showObjects(std::span<const int> indices) {
    map_.ShowObjects(indices);
}

void TLocateMapAdapter::showObjectsKeepScale(std::span<const int> indices) {
    map_.ShowObjectsKeepScale(indices);
}

void TLocateMapAdapter::clearHouseLights() {
    map_.HouseLights().Clear();
}

void TLocateMapAdapter::addHouseLight(std::string_view street, std::string_view house,
                                      int objectIndex) {
    // Every house light gets the same key "1" and code 30, so TtrLightManager::Clear tells them
    // apart only by counting from the end of the list.
    map_.HouseLights().AddAddressLight(street, house, "DEFAULT", "DEFAULT", "1", 30, 1,
                                       objectIndex);
}

bool TLocateMapAdapter::ScreenPosition(int objectIndex, int& x, int& y) const {
    const auto* o = object(objectIndex);
    if (!o) return false;
    // The screen point is the centre of the bounding box of the object's Quad corners, taken in
    // world coordinates and then converted and rounded.
    float left = o->Quad[0].X, right = left, top = o->Quad[0].Y, bottom = top;
    for (const auto& p : o->Quad) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    float sx = (left + right) / 2, sy = (top + bottom) / 2;
    map_.MapView().View().WorldToScreen(sx, sy);
    x = static_cast<int>(std::lround(sx));
    y = static_cast<int>(std::lround(sy));
    return true;
}

void TLocateMapAdapter::showBalloon(const gazetteer::TBalloon& balloon, int objectIndex) {
    int x = 0, y = 0;
    // Nothing is shown without a handler or for an index outside the list.
    if (OnShowBalloon && ScreenPosition(objectIndex, x, y)) OnShowBalloon(balloon, x, y);
}

void TLocateMapAdapter::showBalloonAt(const gazetteer::TBalloon& balloon, float x, float y) {
    if (!OnShowBalloon) return;
    // The world point is converted to screen pixels in place and rounded to the nearest integer.
    map_.MapView().View().WorldToScreen(x, y);
    OnShowBalloon(balloon, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

int TLocateMapAdapter::objectCount() const {
    return static_cast<int>(map_.MapView().Map().Objects.size());
}

int TLocateMapAdapter::findById(std::uint32_t id) const {
    const auto& objects = map_.MapView().Map().Objects;
    // A linear scan that returns the first object with this ID, or −1.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ID == id) return static_cast<int>(i);
    return -1;
}

void TLocateMapAdapter::setObjectStyles(std::span<const TObjectStyle> styles) {
    render::TMapRenderer& renderer = map_.MapView().Renderer();
    const bool drawing = renderer.DrawingEnabled();
    renderer.SuspendDrawing(); // one redraw after all of them, not one per object
    {
        // One guard around the whole loop restores the user's current object once, after all
        // styles are posted.
        TtrCityMap::TKeepCurrent keep(map_);
        map::TMapEditor& editor = map_.MapView().Editor();
        for (const TObjectStyle& s : styles) {
            // Entries with an index outside the list, or that fail to load, are skipped and the
            // rest still apply.
            if (!object(s.index) || !editor.LoadObject(s.index)) continue;
            editor.Buffer().Pen = s.pen;
            editor.Buffer().Brush = s.brush;
            editor.PostObject();
        }
    }
    // As in the city map's destructor, drawing resumes only if it was enabled before.
    if (drawing) renderer.ResumeDrawing();
}

void TLocateMapAdapter::redraw() {
    map_.Redraw();
}

void TLocateMapAdapter::showPoint(float x, float y) {
    // The point is centred at the scale ShowObjects would zoom in to at most.
    map_.ShowWorldPoint(x, y);
}

void TLocateMapAdapter::hideBalloon() {
    // Hiding is left entirely to the host; without a handler this does nothing.
    if (OnHideBalloon) OnHideBalloon();
}

} // namespace kalvor::citymap
