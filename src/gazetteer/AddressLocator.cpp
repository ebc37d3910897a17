// SPDX-License-Identifier: MIT
#include "gazetteer/AddressLocator.h"

#include "platform/Cp1251.h"

namespace kalvor::gazetteer {

// Only the street and house are converted from CP1251; the surrounding message text is already
// UTF-8, so the result can go straight to the Message event.
std::string unknownAddressMessage(std::string_view street, std::string_view house) {
    return "Не удалось найти на карте указанный адрес:\n    " + cp1251::toUtf8(street) + ", " +
           cp1251::toUtf8(house) + "\n\nПриносим свои извинения за доставленные неудобства.";
}

// The position is a little-endian 16-bit value from extension bytes 2 and 3. For example, bytes
// 0x05 and 0x01 give 5 | 256 = 261, which picks key 261 of the segment storage. A record shorter
// than 4 bytes gives an empty name, and so does a position with no key.
std::string streetOfSegment(const TGazetteer& gazetteer, const map::TORXMapObjectMem& object) {
    const auto* record = object.extra();
    if (!record || record->size() < 4) return {};
    const int position = (*record)[2] | ((*record)[3] << 8);
    const auto& keys = gazetteer.segments().keys();
    return position < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(position)]
                                                    : std::string();
}

// Called once at the end of each operation that changes the selection; an unset SelectionChanged
// handler makes it a no-op.
void TAddressLocator::changed() {
    if (Events.SelectionChanged) Events.SelectionChanged();
}

// Does not call changed() itself, so each caller that clears reports the change on its own.
void TAddressLocator::ClearSelection() {
    map_->hideBalloon();
    selection_.clear();
    map_->stopBlinking();
}

// Clearing first leaves exactly the one light added here, whatever was lit before.
void TAddressLocator::LightHouse(std::string_view street, std::string_view house, int object) {
    map_->clearHouseLights();
    map_->addHouseLight(street, house, object);
}

// The route highlight goes before the lookup, so it is removed even when the street is not found.
bool TAddressLocator::ShowStreet(std::string_view street) {
    if (Events.RemoveRouteHighlight) Events.RemoveRouteHighlight();
    auto& segments = gazetteer_.segments();
    if (!segments.lookUp(street)) {
        ClearSelection();
        changed();
        return false;
    }
    // result() is read only after lookUp has succeeded, because lookUp is what fills it with the
    // street's segment object indices.
    const auto& found = segments.result().values();
    const std::vector<int> indices(found.begin(), found.end());
    map_->showObjects(indices);
    map_->blink(indices);
    // Clearing before setting the kind drops any house or area texts left over from an earlier
    // selection.
    selection_.clear();
    selection_.kind = SelectionKind::Street;
    selection_.street = gazetteer_.canonicalStreet(street);
    changed();
    if (Events.ShowMapTab) Events.ShowMapTab();
    return true;
}

// Swaps only when the requested street matches the second coded street and not the first. For a
// building coded "A, 1 / B, 2" and a request for "b", the result is B, 2 then A, 1. Canonical
// spelling is applied after the swap, to both streets.
TBuildingAddress TAddressLocator::AddressOf(int object, std::string_view street) const {
    const map::TAdres a = map_->objectAddress(object);
    TBuildingAddress out{a.Street, a.House, a.Street2, a.House2};
    if (!street.empty() && !a.Street2.empty() && !cp1251::equalsNoCase(a.Street, street) &&
        cp1251::equalsNoCase(a.Street2, street)) {
        std::swap(out.street, out.street2);
        std::swap(out.house, out.house2);
    }
    out.street = gazetteer_.canonicalStreet(out.street);
    out.street2 = gazetteer_.canonicalStreet(out.street2);
    return out;
}

TBalloon TAddressLocator::BalloonOf(int object, const TBuildingAddress& address,
                                    BalloonSource source) const {
    // An index with no map object gives an empty balloon, which ShowHouse then skips.
    const auto* o = map_->object(object);
    if (!o) return {};
    // The context is copied so the gazetteer's area list can fill a missing areas pointer without
    // changing the BalloonContext member.
    TBalloonContext context = BalloonContext;
    if (!context.areas) context.areas = &gazetteer_.areaList();
    return buildingBalloon(*o, address, context, source);
}

bool TAddressLocator::ShowHouse(std::string_view street, std::string_view house, bool balloon,
                                bool highlight) {
    if (Events.RemoveRouteHighlight) Events.RemoveRouteHighlight();
    // A negative result means the map knows no building at this address.
    const int found = map_->findHouse(street, house);
    if (found < 0) {
        ClearSelection();
        changed();
        // The message is sent after the selection is cleared and reported, so the display is
        // already empty when the box appears.
        if (Events.Message) Events.Message(unknownAddressMessage(street, house));
        return false;
    }
    map_->selectObject(found);
    const int objects[] = {found};
    map_->blink(objects);
    map_->showObjects(objects);
    TBuildingAddress a = AddressOf(found, street);
    // When the map object has no coded address, the requested texts stand in, so the selection and
    // the light still name the building.
    if (a.street.empty() && a.house.empty()) a = {std::string(street), std::string(house), {}, {}};
    selection_.clear();
    selection_.kind = SelectionKind::Building;
    selection_.street = a.street;
    selection_.house = a.house;
    selection_.street2 = a.street2;
    selection_.house2 = a.house2;
    if (Events.ShowMapTab) Events.ShowMapTab();
    if (balloon) {
        // An empty balloon (for example, a building without an extension record) is not shown.
        if (const auto b = BalloonOf(found, a); !b.empty()) map_->showBalloon(b, found);
    }
    changed();
    // The light uses the resolved address, which may be spelled differently from the request.
    if (highlight) LightHouse(a.street, a.house, found);
    return true;
}

bool TAddressLocator::ShowArea(std::string_view area) {
    if (Events.RemoveRouteHighlight) Events.RemoveRouteHighlight();
    const int line = gazetteer_.areaIndex(area);
    const auto& objects = gazetteer_.areaObjects();
    // An unknown area returns without clearing the selection or calling changed(); only the route
    // highlight has already been removed.
    if (line < 0 || line >= static_cast<int>(objects.size())) return false;
    const int index = objects[static_cast<std::size_t>(line)].index;
    if (index < 0 || !map_->object(index)) return false;
    map_->selectObject(index);
    const int shown[] = {index};
    map_->showObjects(shown);
    selection_.clear();
    selection_.kind = SelectionKind::Area;
    // The selection takes the area list's own entry for that line, not the text that was passed
    // in.
    selection_.area = gazetteer_.areaList()[static_cast<std::size_t>(line)];
    changed();
    if (Events.ShowMapTab) Events.ShowMapTab();
    return true;
}

} // namespace kalvor::gazetteer
