// SPDX-License-Identifier: MIT
#include "marks/MapViewLink.h"

namespace kalvor::marks {

TMapState CaptureMapState(render::TMapView& map, float rotation) {
    render::TMapRenderer& r = map.Renderer();
    // Redraws first when the renderer reports it is out of date or has no buffer yet, so the
    // picture matches the captured view.
    if (r.Dirty() || r.BackBuffer().isNull()) r.FullRedraw();
    const map::TViewGeometry& v = map.View();
    TMapState s;
    s.View = {v.XWind(), v.YWind(), static_cast<float>(v.Scale()), rotation};
    const QRect client(0, 0, v.ControlWidth(), v.ControlHeight());
    // Copying only the overlap with the buffer's rectangle means a back buffer smaller than the
    // control gives a smaller picture instead of padded pixels.
    s.Picture = r.BackBuffer().copy(client.intersected(r.BackBuffer().rect()));
    return s;
}

bool RestoreMapView(render::TMapView& map, const TMarkView& view) {
    // Validates before touching the view, so a rejected mark leaves the scale and position
    // unchanged.
    if (!IsRestorable(view)) return false;
    return map.View().RestoreView(view.Scale, view.X, view.Y);
}

} // namespace kalvor::marks
