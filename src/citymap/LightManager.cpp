// SPDX-License-Identifier: MIT
#include "citymap/LightManager.h"

#include "citymap/CityMap.h"
#include "mapengine/geometry/ShapeGeometry.h"

#include <cstring>
#include <map>

namespace kalvor::citymap {
namespace {

bool blank(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// The light's own record in its object's extension: its code and its number (two 32-bit
// values), in a slot of the map file's extension size.
std::vector<std::uint8_t> lightRecord(std::int32_t code, std::int32_t number) {
    // The slot is zero-filled up to kExtraSize; code takes bytes 0–3 and number bytes 4–7, in the
    // machine's byte order.
    std::vector<std::uint8_t> extra(map::kExtraSize, 0);
    std::memcpy(extra.data(), &code, 4);
    std::memcpy(extra.data() + 4, &number, 4);
    return extra;
}

// The light's object: from the end, the first note of this class whose text is the key.
int findObject(const map::TOrxMapList& objects, const TtrLight& light) {
    // The `k-- > 0` loop walks from the last index down to 0 and does nothing on an empty list.
    for (std::size_t k = objects.size(); k-- > 0;) {
        const map::TORXMapObjectMem& o = objects[k];
        if (o.ObjType != map::cZametka || o.Class != light.Code) continue;
        const map::TORXMapZametka* note = o.zametka();
        if (note != nullptr && note->Text == light.KeyText) return static_cast<int>(k);
    }
    return -1;
}

} // namespace

int TtrLight::FindOwnObject() const {
    return findObject(Manager.Map().MapView().Map().Objects, *this);
}

void TtrLight::SetIconName(std::string_view icon) {
    // The comparison uses the name cut to 30 bytes, so an overlong name that cuts to the current
    // one changes nothing.
    const map::TShortString<30> name(icon);
    if (name.view() == IconName) return;
    IconName = name.str();
    // The light's own copy is updated even when its map object is no longer found.
    Note.Icon = name;
    TtrCityMap& city = Manager.Map();
    const int i = FindOwnObject();
    if (i < 0) return;
    {
        // The scope ends the guard, restoring the user's current object, before the redraw below.
        TtrCityMap::TKeepCurrent keep(city);
        map::TMapEditor& editor = city.MapView().Editor();
        editor.LoadObject(i);
        // The note is copied out of the buffer, changed and written back whole, then posted to
        // replace the map object.
        map::TORXMapZametka note = *editor.Buffer().zametka();
        note.Icon = name;
        editor.Buffer().SetZametka(note);
        editor.PostObject();
    }
    if (Manager.AutoRedraw()) city.Redraw();
}

TtrLightManager::~TtrLightManager() {
    // Clear is skipped for an empty manager because it always redraws.
    if (!lights_.empty()) Clear();
}

TtrLight* TtrLightManager::AddAddressLight(std::string_view street, std::string_view house,
                                           std::string_view icon, std::string_view library,
                                           std::string_view key, std::int32_t code,
                                           std::uint8_t flag, int objectIndex) {
    render::TMapView& view = map_.MapView();
    if (blank(house)) return nullptr;
    // Passing −1 where FindHouse passes 1 searches without the building restriction.
    if (objectIndex < 0) objectIndex = view.Lookup().FindByAddress(-1, {}, house, street);
    // A given index is bounds-checked the same way as a looked-up one.
    if (objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= view.Map().Objects.size())
        return nullptr;

    auto light = std::make_unique<TtrLight>(*this);
    light->LibraryName = map::TShortString<30>(library).str();
    light->IconName = map::TShortString<30>(icon).str();
    light->Flag = flag;
    light->Code = code;
    light->KeyText = std::string(key);
    // Number is the light's zero-based position: Count() is read before the push below.
    light->Number = Count();
    light->Street = std::string(street);
    light->House = std::string(house);
    double x = 0, y = 0;
    map::HouseNumberAnchor(view.Map().Objects[static_cast<std::size_t>(objectIndex)], x, y);
    light->Note.X = static_cast<float>(x);
    light->Note.Y = static_cast<float>(y);
    light->Note.Library = light->LibraryName;
    light->Note.Icon = light->IconName;
    light->Note.Text = light->KeyText;
    {
        TtrCityMap::TKeepCurrent keep(map_);
        map::TMapEditor& editor = view.Editor();
        editor.NewObject();
        map::TORXMapObjectMem& o = editor.Buffer();
        o.ObjType = map::cZametka;
        o.Plane = kLightPlane;
        o.Class = code;
        o.SetZametka(light->Note);
        o.SetExtra(lightRecord(code, light->Number));
        editor.PostObject();
        // The new object's index is read while the guard is still alive; its destructor reloads
        // the user's object into the buffer.
        light->ObjectIndex = editor.CurrentIndex();
    }
    lights_.push_back(std::move(light));
    // Clear redraws unconditionally; only adding honours BeginUpdate/EndUpdate.
    if (autoRedraw_) map_.Redraw();
    return lights_.back().get();
}

void TtrLightManager::Clear() {
    render::TMapView& view = map_.MapView();
    const map::TOrxMapList& objects = view.Map().Objects;
    // Each light takes its own object, the last unclaimed one of its key and code (two lights
    // of one key take two objects); one pass from the end finds them all, and all go in one
    // deletion.
    std::map<std::pair<std::int32_t, std::string>, int> wanted; // (code, key) → lights left
    for (const auto& light : lights_)
        ++wanted[{light->Code, light->KeyText}];
    std::vector<int> gone;
    gone.reserve(lights_.size());
    // The scan stops as soon as every light has claimed an object.
    for (std::size_t k = objects.size(); k-- > 0 && gone.size() < lights_.size();) {
        const map::TORXMapObjectMem& o = objects[k];
        const map::TORXMapZametka* note = o.zametka();
        if (o.ObjType != map::cZametka || note == nullptr) continue;
        const auto it = wanted.find({o.Class, note->Text});
        if (it == wanted.end() || it->second == 0) continue;
        --it->second;
        gone.push_back(static_cast<int>(k));
    }
    // The lights are dropped before the deletion, so none of them refers to an object already
    // gone.
    lights_.clear();
    if (!gone.empty()) {
        TtrCityMap::TKeepCurrent keep(map_);
        view.Editor().DeleteObjects(gone, false);
    }
    // The redraw happens even when no object was found to delete.
    map_.Redraw();
}

} // namespace kalvor::citymap
