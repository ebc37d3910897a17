// SPDX-License-Identifier: MIT
#include "citymap/RubricMarkers.h"

#include "citymap/CityMap.h"

namespace kalvor::citymap {

// This opens a batch that finishMarkers must close. Drawing is suspended and the marker list is
// held in update mode while markers are added.
void TRubricMarkers::clearMarkers() {
    // One redraw for the whole set, when it is finished.
    map_.MapView().Renderer().SuspendDrawing();
    placing_ = true;
    TtrLightManager& lights = map_.RubricMarkerLights();
    lights.BeginUpdate();
    lights.Clear();
}

void TRubricMarkers::addMarker(const directory::RubricMarker& m) {
    // Invisible markers are skipped. Each light created keeps its organisation's contact id in
    // HostData.
    if (!m.visible) return;
    if (TtrLight* light = map_.RubricMarkerLights().AddAddressLight(
            m.street, m.house, m.picture, m.style, m.name, m.kind, 1, m.objectIndex))
        light->HostData = m.contactId;
}

void TRubricMarkers::finishMarkers() {
    map_.RubricMarkerLights().EndUpdate();
    // The flag makes drawing resume only after a suspend from clearMarkers. Without it, a
    // finishMarkers on its own would resume unpaired. The redraw always happens.
    if (placing_) {
        placing_ = false;
        map_.MapView().Renderer().ResumeDrawing();
    }
    map_.Redraw();
}

void TRubricMarkers::setHighlight(bool on) {
    highlight_ = on;
    if (OnHighlightChanged) OnHighlightChanged(on);
}

void TRubricMarkers::setBannersShown(bool shown) {
    banners_ = shown;
    if (OnBannersShownChanged) OnBannersShownChanged(shown);
}

void TRubricMarkers::removeOrganisationHighlights() {
    map_.HouseLights().Clear();
}

} // namespace kalvor::citymap
