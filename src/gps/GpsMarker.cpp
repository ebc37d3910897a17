// SPDX-License-Identifier: MIT
#include "gps/GpsMarker.h"

#include "citymap/CityMap.h"

namespace kalvor::gps {
namespace {

// An object counts as the marker only when its ID, note type and marker class all match, so
// another object that took the index is not moved.
bool isMarker(const map::TORXMapObjectMem& o, std::uint32_t id) {
    return o.ID == id && o.ObjType == map::cZametka && o.Class == kGpsMarkerClass;
}

} // namespace

TGpsMarker::TGpsMarker(citymap::TtrCityMap& map) : map_(map) {
    // Keeps the cached index current between fixes; locate still checks the ID before trusting it.
    subscription_ = map_.MapView().Subscribe(
        [this](const map::TListChange& change) { index_ = change.Renumber(index_); });
}

TGpsMarker::~TGpsMarker() {
    // Unsubscribing stops the map from calling back into a destroyed marker.
    map_.MapView().Unsubscribe(subscription_);
}

int TGpsMarker::locate() {
    if (id_ == 0) return -1;
    const map::TOrxMapList& objects = map_.MapView().Map().Objects;
    if (index_ >= 0 && static_cast<std::size_t>(index_) < objects.size() &&
        isMarker(objects[static_cast<std::size_t>(index_)], id_))
        return index_;
    // Renumbering missed it (a list replaced by loading): look for the ID itself.
    index_ = -1;
    // Searched from the last object down; the index found is cached in index_ for the next call.
    for (std::size_t k = objects.size(); k-- > 0;)
        if (isMarker(objects[k], id_)) return index_ = static_cast<int>(k);
    return -1;
}

int TGpsMarker::Index() {
    return locate();
}

void TGpsMarker::ShowAt(float x, float y) {
    map::TMapEditor& editor = map_.MapView().Editor();
    {
        citymap::TtrCityMap::TKeepCurrent keep(map_);
        const int i = locate();
        if (i >= 0 && editor.LoadObject(i)) {
            // Only the position changes; library, icon and the other note fields stay as stored.
            map::TORXMapZametka note = *editor.Buffer().zametka();
            note.X = x;
            note.Y = y;
            editor.Buffer().SetZametka(note);
            editor.PostObject();
        } else {
            editor.NewObject();
            map::TORXMapObjectMem& o = editor.Buffer();
            o.ObjType = map::cZametka;
            o.Class = kGpsMarkerClass;
            o.Plane = kGpsMarkerPlane;
            map::TORXMapZametka note;
            note.X = x;
            note.Y = y;
            note.Library = map::TShortString<30>(kGpsMarkerLibrary);
            note.Icon = map::TShortString<30>(kGpsMarkerIcon);
            o.SetZametka(note);
            // The ID is read before posting; id_ and index_ are set only when the post succeeds,
            // so after a failed post the next ShowAt creates the object again.
            const std::uint32_t id = o.ID;
            if (editor.PostObject()) {
                index_ = editor.CurrentIndex();
                id_ = id;
            }
        }
    }
    map_.Redraw();
}

void TGpsMarker::Remove() {
    const int i = locate();
    if (i < 0) return;
    {
        citymap::TtrCityMap::TKeepCurrent keep(map_);
        map_.MapView().Editor().DeleteObject(i, false);
    }
    // Cleared so the next ShowAt creates a new object.
    index_ = -1;
    id_ = 0;
    map_.Redraw();
}

} // namespace kalvor::gps
