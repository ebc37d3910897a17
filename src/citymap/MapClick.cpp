// SPDX-License-Identifier: MIT
#include "citymap/MapClick.h"

#include "directory/OrgSearch.h"
#include "gazetteer/AddressLocator.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/StopBalloon.h"

namespace kalvor::citymap {
namespace {

// Marks the outcome as having asked for a list, and on failure copies the error's message into it.
// A success leaves SearchError empty.
void note(TClickOutcome& out, const Status& searched) {
    out.Searched = true;
    if (!searched) out.SearchError = searched.error().message;
}

} // namespace

// Decides which hit wins when objects overlap. For example, a logo (5) over a building (2) wins.
// Areas, house lights and every other class rank 0, so they win only when nothing ranked is hit.
int ClickRank(std::int32_t cls) {
    switch (cls) {
    case kClassLogo:
        return 5;
    case kClassRubricMarker:
        return 4;
    case kClassStop:
        return 3;
    case kClassBuilding:
        return 2;
    case kClassStreet:
        return 1;
    default:
        return 0;
    }
}

// Because the comparison is strict, the first of equally ranked candidates stays chosen. For
// example, candidates {7, 3, 9} with classes building, street, building give 7. Since bestRank
// starts at -1, a rank-0 candidate is still chosen, and -1 comes back only when no candidate is in
// range.
int ChooseClicked(const map::TOrxMapList& objects, std::span<const int> candidates) {
    int best = -1, bestRank = -1;
    for (int i : candidates) {
        // Negative and too large indices are both skipped.
        if (i < 0 || static_cast<std::size_t>(i) >= objects.size()) continue;
        const int rank = ClickRank(objects[static_cast<std::size_t>(i)].Class);
        if (rank > bestRank) best = i, bestRank = rank;
    }
    return best;
}

// Other and any value outside the listed cases fall through to "other".
const char* BranchName(TClickBranch b) {
    switch (b) {
    case TClickBranch::Building:
        return "building";
    case TClickBranch::Stop:
        return "stop";
    case TClickBranch::Street:
        return "street";
    case TClickBranch::Area:
        return "area";
    case TClickBranch::Light:
        return "light";
    case TClickBranch::Marker:
        return "marker";
    case TClickBranch::Logo:
        return "logo";
    case TClickBranch::Other:
        break;
    }
    return "other";
}

TMapClick::TMapClick(TtrCityMap& map, gazetteer::TGazetteer& gazetteer,
                     gazetteer::TSelection& selection)
    : map_(map), gazetteer_(gazetteer), selection_(selection) {
    // Building balloons read the area list through this pointer into the gazetteer.
    Balloons.areas = &gazetteer.areaList();
}

// The steps run in a fixed order: choose the object, make it the lookup's current one, hide the
// balloon, clear the selection, drop the highlight, act by class, then report. With no usable
// candidate it returns with Chosen -1 and touches nothing.
TClickOutcome TMapClick::Click(std::span<const int> candidates) {
    TClickOutcome out;
    const map::TOrxMapList& objects = map_.MapView().Map().Objects;
    out.Chosen = ChooseClicked(objects, candidates);
    if (out.Chosen < 0) return out;
    const int index = out.Chosen;
    out.Class = objects[static_cast<std::size_t>(index)].Class;
    map_.MapView().Lookup().SetCurrentIndex(index);
    if (HideBalloon) HideBalloon();
    selection_.clear();
    // The highlight survives only when the clicked index equals selection_.located as it stands
    // after clear(), or when a rubric marker is clicked. That way a marker click keeps the
    // rubric's highlighted houses.
    if (index != selection_.located && out.Class != kClassRubricMarker &&
        !map_.Highlighted().empty())
        map_.ClearHighlight();
    switch (out.Class) {
    case kClassBuilding:
        building(index, out);
        break;
    case kClassStop:
        stop(index, out);
        break;
    case kClassStreet:
        street(index, out);
        break;
    case kClassArea:
        area(index, out);
        break;
    case kClassHouseLight:
        light(index, out);
        break;
    case kClassRubricMarker:
        marker(index, out);
        break;
    case kClassLogo:
        logo(index, out);
        break;
    // Classes without a branch, such as the second area class and route lines, end here. Branch
    // stays Other, and any highlight is dropped even on the located object.
    default:
        if (!map_.Highlighted().empty()) map_.ClearHighlight();
        break;
    }
    // This runs for every chosen object, even when its branch stopped early and left the selection
    // empty.
    if (SelectionChanged) SelectionChanged();
    return out;
}

// Blinking is the map's highlight, so the Highlighted() check in Click decides whether it outlives
// the next click.
void TMapClick::blink(int index) {
    const int one[] = {index};
    map_.HighlightObjects(one);
}

// The balloon stands at the object's note point when it has one. Otherwise it stands at the
// midpoint of box corners 0 and 2. For example, (100, 200) and (140, 260) give (120, 230).
void TMapClick::balloon(TClickOutcome& out, gazetteer::TBalloon text, int index) {
    const map::TORXMapObjectMem& o = map_.MapView().Map().Objects[static_cast<std::size_t>(index)];
    if (const map::TORXMapZametka* note = o.zametka()) {
        out.BalloonX = note->X;
        out.BalloonY = note->Y;
    } else {
        out.BalloonX = (o.Quad[0].X + o.Quad[2].X) / 2;
        out.BalloonY = (o.Quad[0].Y + o.Quad[2].Y) / 2;
    }
    // The text is moved into the outcome first, so ShowBalloon receives the outcome's own copy.
    out.Balloon = std::move(text);
    if (ShowBalloon) ShowBalloon(*out.Balloon, out.BalloonX, out.BalloonY);
}

// Every marker whose key text matches gets the plain "RMARKER" icon back, not just the first one.
// After that, no marker is remembered as selected.
void TMapClick::unselectMarker() {
    if (selectedMarker_.empty()) return;
    TtrLightManager& markers = map_.RubricMarkerLights();
    for (int k = 0; k < markers.Count(); ++k)
        if (markers.Items(k).KeyText == selectedMarker_) markers.Items(k).SetIconName("RMARKER");
    selectedMarker_.clear();
}

void TMapClick::building(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Building;
    render::TMapView& view = map_.MapView();
    const map::TORXMapObjectMem& o = view.Map().Objects[static_cast<std::size_t>(index)];
    // The selection is filled before the balloon and the search, because both read it. Both street
    // names are made canonical by the gazetteer, and an empty second street stays empty.
    selection_.located = index;
    selection_.kind = gazetteer::SelectionKind::Building;
    const map::TAdres a = view.Map().ObjectAddress(o);
    selection_.street = gazetteer_.canonicalStreet(a.Street);
    selection_.house = a.House;
    selection_.street2 = a.Street2.empty() ? std::string() : gazetteer_.canonicalStreet(a.Street2);
    selection_.house2 = a.House2;
    // Only an object with extra data gets a balloon. The blink, the list and the house light
    // happen either way.
    if (o.extra()) {
        const gazetteer::TBuildingAddress address{selection_.street, selection_.house,
                                                  selection_.street2, selection_.house2};
        balloon(
            out,
            gazetteer::buildingBalloon(o, address, Balloons, gazetteer::BalloonSource::MapClick),
            index);
    }
    blink(index);
    if (Search) {
        // For example, street "A" with house "5" and no second address gives streets "A$" and
        // houses "5$none".
        const auto orNone = [](const std::string& h) { return h.empty() ? "none" : h; };
        const std::string streets = selection_.street + "$" + selection_.street2;
        const std::string houses = orNone(selection_.house) + "$" + orNone(selection_.house2);
        note(out, Search->searchByAddress(streets, houses, directory::MatchMode::Contains));
    }
    if (EmptyCriteria) EmptyCriteria();
    if (Search) Search->hideNothingFound();
    if (ShowOrganisationPage) ShowOrganisationPage();
    unselectMarker();
    // Any earlier house lights go, and a single light tied to this building's index takes their
    // place.
    TtrLightManager& lights = map_.HouseLights();
    lights.Clear();
    lights.AddAddressLight(selection_.street, selection_.house, "DEFAULT", "DEFAULT", "1",
                           kClassHouseLight, 1, index);
}

void TMapClick::stop(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Stop;
    selection_.kind = gazetteer::SelectionKind::Stop;
    const map::TORXMapObjectMem& o = map_.MapView().Map().Objects[static_cast<std::size_t>(index)];
    // The stop selection, the balloon and the transport page need both a stop number and a
    // balloon. Kind Stop is set and the stop blinks even without them. The selected stop is the
    // balloon's first line.
    if (const auto number = gazetteer::stopNumberOf(o)) {
        if (auto b = gazetteer::stopBalloon(gazetteer_, *number, index)) {
            selection_.stop = b->lines.front();
            balloon(out, std::move(*b), index);
            if (ShowTransportPage) ShowTransportPage(selection_.stop);
        }
    }
    blink(index);
}

void TMapClick::street(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Street;
    const map::TORXMapObjectMem& o = map_.MapView().Map().Objects[static_cast<std::size_t>(index)];
    // A position past the segment storage names no street: nothing is shown.
    const std::string name = gazetteer::streetOfSegment(gazetteer_, o);
    // When the segment names no street, the method returns before the selection is filled, so the
    // selection stays cleared, though Branch already says Street.
    if (name.empty()) return;
    selection_.kind = gazetteer::SelectionKind::Street;
    selection_.street = name;
    gazetteer::TSegmentStorage& segments = gazetteer_.segments();
    // Every segment of the named street is highlighted. If the look-up fails, the balloon is still
    // shown without a highlight.
    if (segments.lookUp(name)) map_.HighlightObjects(segments.result().values());
    balloon(out, gazetteer::streetBalloon(selection_.street), index);
}

void TMapClick::area(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Area;
    selection_.kind = gazetteer::SelectionKind::Area;
    const map::TORXMapObjectMem& o = map_.MapView().Map().Objects[static_cast<std::size_t>(index)];
    selection_.area = gazetteer_.areaNameOf(o.ID);
    // The name is kept in the selection even when it is empty or only spaces and tabs. Then there
    // is no balloon, though the kind stays Area.
    if (selection_.area.find_first_not_of(" \t") == std::string::npos) return;
    balloon(out, gazetteer::areaBalloon(selection_.area), index);
}

void TMapClick::light(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Light;
    std::string street, house;
    bool found = false;
    // House lights are searched before the other lights, and the first light owning the clicked
    // object wins. Once found is set, no inner loop runs again.
    for (TtrLightManager* m : {&map_.HouseLights(), &map_.OtherLights()})
        for (int k = 0; !found && k < m->Count(); ++k)
            if (m->Items(k).FindOwnObject() == index) {
                street = m->Items(k).Street;
                house = m->Items(k).House;
                found = true;
            }
    if (!found) return;
    map_.HouseLights().Clear(); // the lights leave the end of the list: buildings keep places
    const int building = map_.FindHouse(street, house);
    // When the house is not found, the lights are already gone, nothing blinks and nothing is
    // located.
    if (building < 0) return;
    // The lookup's current object moves from the light to its building, and the building is
    // centred without changing the scale.
    map_.MapView().Lookup().SetCurrentIndex(building);
    selection_.located = building;
    blink(building);
    const int one[] = {building};
    map_.ShowObjectsKeepScale(one);
    // The building ends up with exactly one house light.
    map_.HouseLights().AddAddressLight(street, house, "DEFAULT", "DEFAULT", "1", kClassHouseLight,
                                       1, building);
}

void TMapClick::marker(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Marker;
    TtrLightManager& markers = map_.RubricMarkerLights();
    TtrLight* chosen = nullptr;
    // The clicked marker is found before the previous selection is undone. When it is the one
    // already selected, unselectMarker resets its icon and the lines below select it again.
    for (int k = 0; !chosen && k < markers.Count(); ++k)
        if (markers.Items(k).FindOwnObject() == index) chosen = &markers.Items(k);
    unselectMarker();
    if (!chosen) return;
    const std::string street = chosen->Street, house = chosen->House;
    selectedMarker_ = chosen->KeyText;
    chosen->SetIconName("RMARKER_SEL");
    if (Search) {
        directory::SearchCriteria criteria;
        criteria.rubric = Search->currentRubricName();
        criteria.street = street;
        criteria.house = house;
        criteria.mode = 1;
        note(out, Search->combinedSearch(criteria));
    }
    if (ShowOrganisationPage) ShowOrganisationPage();
}

void TMapClick::logo(int index, TClickOutcome& out) {
    out.Branch = TClickBranch::Logo;
    const map::TORXMapObjectMem& o = map_.MapView().Map().Objects[static_cast<std::size_t>(index)];
    // When LogoOf is unset or knows no logo for the ID, only Branch is set.
    const std::optional<TLogoInfo> info = LogoOf ? LogoOf(o.ID) : std::nullopt;
    if (!info) return;
    // A logo without an organisation only opens its address, when there is one and OpenAddress is
    // set. It shows no organisation page.
    if (info->ContactId == -1) {
        if (!info->Address.empty() && OpenAddress) OpenAddress(info->Address);
        return;
    }
    if (Search) {
        note(out, Search->showOrganisation(info->ContactId));
    }
    if (ShowOrganisationPage) ShowOrganisationPage();
}

} // namespace kalvor::citymap
