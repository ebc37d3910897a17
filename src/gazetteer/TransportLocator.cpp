// SPDX-License-Identifier: MIT
#include "gazetteer/TransportLocator.h"

#include "gazetteer/StopBalloon.h"
#include "platform/Cp1251.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kalvor::gazetteer {
namespace {

// Drives the map for transport searches. ShowStop and ShowNearestStop select, centre and blink
// stop objects and update the shared selection. ShowRoute recolours a route's objects after saving
// their own styles by ID, and RemoveRouteHighlight restores them. Each show call first removes a
// shown route, so only one highlight exists at a time. The window hears of changes only through
// the optional Events callbacks.
constexpr std::int32_t kStopClass = 2;
constexpr std::int32_t kRouteClass = 24;
constexpr std::uint32_t kBlue = 0xFF0000; // TColor 0x00BBGGRR

// Copies the list's values into a vector of object indices, keeping their order, for the map
// calls.
std::vector<int> indicesOf(const TIntegerList& list) {
    return {list.values().begin(), list.values().end()};
}

} // namespace

std::string noNearestStopMessage(std::string_view street, std::string_view house) {
    return "Не удалось найти ближайшую остановку для адреса:\n    " + cp1251::toUtf8(street) +
           ", " + cp1251::toUtf8(house) + "\n\nПриносим свои извинения за доставленные неудобства.";
}

void TTransportLocator::SetMap(TLocateMap& map) {
    map_ = &map;
    shown_ = false;
    // The saved styles belong to the old map's objects, so they are dropped rather than written to
    // the new map.
    route_.clear();
    saved_.clear();
}

void TTransportLocator::changed() {
    if (Events.SelectionChanged) Events.SelectionChanged();
}

void TTransportLocator::mapTab() {
    if (Events.ShowMapTab) Events.ShowMapTab();
}

bool TTransportLocator::ShowStop(std::string_view stop) {
    // A shown route is restored even when the stop turns out unknown and false is returned.
    RemoveRouteHighlight();
    const int line = gazetteer_.stopIndex(stop);
    if (line < 0) return false;
    const StopEntry& entry = gazetteer_.stopList()[static_cast<std::size_t>(line)];
    if (entry.objects.empty()) return false;
    const std::vector<int> objects = indicesOf(entry.objects);
    // The first object becomes the map selection; all of them blink and are brought into view.
    map_->selectObject(objects.front());
    map_->blink(objects);
    map_->showObjects(objects);
    selection_.clear();
    selection_.kind = SelectionKind::Stop;
    selection_.stop = entry.name;
    changed();
    mapTab();
    return true;
}

bool TTransportLocator::ShowRoute(std::string_view route) {
    RemoveRouteHighlight();
    // shown_ and route_ are set before the lookup, so an unknown route counts as shown and a later
    // RemoveRouteHighlight finds nothing to restore.
    shown_ = true;
    route_ = std::string(route);
    TSegmentStorage& routes = gazetteer_.routes();
    if (!routes.lookUp(route)) return false;
    const std::vector<int> objects = indicesOf(routes.result());
    std::vector<TLocateMap::TObjectStyle> styles;
    for (int index : objects) {
        const map::TORXMapObjectMem* o = map_->object(index);
        // Missing objects and objects of other classes keep their style and are not saved.
        if (!o || (o->Class != kStopClass && o->Class != kRouteClass)) continue;
        // Saved once: a second mention of the object finds it highlighted already.
        saved_.try_emplace(o->ID, TStyle{o->Pen, o->Brush});
        map::TORXMapPen pen = o->Pen;
        map::TORXMapBrush brush = o->Brush;
        pen.Color = kBlue;
        pen.Width = 5;
        // Both classes get the 5-wide blue pen; only stop points also get a blue brush, while
        // segments keep theirs.
        if (o->Class == kStopClass) brush.Color = kBlue;
        styles.push_back({index, pen, brush});
    }
    // All new styles go to the map in one call, then the objects are centred at the current scale.
    map_->setObjectStyles(styles);
    map_->showObjectsKeepScale(objects);
    mapTab();
    return true;
}

void TTransportLocator::RemoveRouteHighlight() {
    if (!shown_) return;
    shown_ = false;
    std::vector<TLocateMap::TObjectStyle> styles;
    TSegmentStorage& routes = gazetteer_.routes();
    // Restores each saved style by ID while walking the route again; erasing it means a repeated
    // object yields one entry only.
    if (routes.lookUp(route_)) {
        for (int index : routes.result().values()) {
            const map::TORXMapObjectMem* o = map_->object(index);
            if (!o) continue;
            const auto own = saved_.find(o->ID);
            if (own == saved_.end()) continue;
            styles.push_back({index, own->second.pen, own->second.brush});
            saved_.erase(own);
        }
    }
    // Entries not reached through the route are dropped too, so Highlighted reports no object
    // afterwards.
    saved_.clear();
    map_->setObjectStyles(styles);
    route_.clear();
    map_->redraw();
}

TNearestStop TTransportLocator::ShowNearestStop(std::string_view street, std::string_view house,
                                                bool balloon) {
    RemoveRouteHighlight();
    TNearestStop out;
    // A negative index means no building at the address; the search is skipped and the message
    // below is produced.
    out.building = map_->findHouse(street, house);
    if (out.building >= 0) {
        const map::TORXMapObjectMem* b = map_->object(out.building);
        const float bx = b->CentreX, by = b->CentreY;
        // Starting at the largest float lets the first stop point win; strict < keeps the earlier
        // of equal distances, e.g. a stop 3 east and 4 north is 5 away.
        float nearest = std::numeric_limits<float>::max();
        const int count = map_->objectCount();
        for (int i = 0; i < count; ++i) {
            const map::TORXMapObjectMem* o = map_->object(i);
            if (!o || o->Class != kStopClass) continue;
            const float dx = o->CentreX - bx, dy = o->CentreY - by;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < nearest) {
                nearest = distance;
                out.object = i;
            }
        }
    }
    if (out.object >= 0) {
        const map::TORXMapObjectMem* stop = map_->object(out.object);
        // The index is replaced by the one findById gives for the same ID when that is not
        // negative, and every later step uses it.
        const int located = map_->findById(stop->ID);
        if (located >= 0) out.object = located;
        selection_.located = out.object;
        map_->selectObject(out.object);
        const int one[] = {out.object};
        map_->showObjects(one);
        map_->blink(one);
        const map::TORXMapObjectMem* o = map_->object(out.object);
        const auto number = stopNumberOf(*o);
        // Without an extension record, or with a number outside the stop list, no balloon is built
        // and out.stop stays -1, but the stop is still selected and blinked.
        if (auto b = number ? stopBalloon(gazetteer_, *number, out.object) : std::nullopt) {
            out.stop = *number;
            // The balloon's first line is the stop name; routes are filled whether or not the
            // balloon is shown.
            out.routes = routesThrough(gazetteer_, b->lines.front(), out.object);
            // Only with `balloon` does the stop become the selection and the map tab come forward.
            if (balloon) {
                out.balloon = std::move(*b);
                map_->showBalloon(out.balloon, out.object);
                selection_.clear();
                selection_.kind = SelectionKind::Stop;
                selection_.stop = out.balloon.lines.front();
                changed();
                mapTab();
            }
        }
    }
    // A found stop without a balloon produces no message; only a missing building or stop point
    // does.
    if (out.building < 0 || out.object < 0) {
        out.message = noNearestStopMessage(street, house);
        if (Events.Message) Events.Message(out.message);
    }
    return out;
}

} // namespace kalvor::gazetteer
