// SPDX-License-Identifier: MIT
#include "mapengine/render/MapView.h"

#include "mapengine/model/Quad.h"
#include "mapengine/model/XorStream.h"

#include <cmath>

namespace kalvor::render {

void ApplyAntiAliasing(map::tOrxMapOptions& options, int mode) {
    switch (mode) {
    case 1:
        options.UseGDIPlus = true;
        options.AntiAliasing = map::orxSmoothingModeHighSpeed;
        break;
    case 2:
        options.UseGDIPlus = true;
        options.AntiAliasing = map::orxSmoothingModeHighQuality;
        break;
    default:
        options.UseGDIPlus = false;
        options.AntiAliasing = map::orxSmoothingModeNone;
        break;
    }
}

TMapView::TMapView(std::unique_ptr<TDrawObject> adapter)
    : index_(&map_.Objects), renderer_(map_, view_, options_, std::move(adapter)) {
    map_.SetTextMeasurer(&measurer_);
    renderer_.SetIndex(&index_);
    view_.OnViewChanged = [this] {
        renderer_.ViewChanged();
        if (OnPictureChanged) OnPictureChanged();
    };
    view_.OnScrollByPixels = [this](map::TScrollDirection direction, int dx, int dy) {
        renderer_.ScrollByPixels(direction, dx, dy);
        if (OnPictureChanged) OnPictureChanged();
    };
    view_.OnChangeScale = [this] {
        if (OnChangeScale) OnChangeScale();
    };
}

void TMapView::indexObjects() {
    index_.SetObjects(&map_.Objects);
    index_.SetEnabled(true);
    index_.Rebuild();
    view_.ComputeExtents(map_.Objects);
    view_.Mashtab = map_.Header.Mashtab;
    renderer_.ClearFoundObjects();
    renderer_.MarkDirty();
}

void TMapView::MapReplaced() {
    measurer_.SetFaces(options_.FontSystem, options_.FontSystem1);
    for (map::TORXMapObjectMem& o : map_.Objects)
        if (o.ObjType == map::cText || o.ObjType == map::cGroup) map::ComputeQuad(o, measurer_);
    indexObjects();
}

Result<map::TLoadReport> TMapView::LoadFile(const std::filesystem::path& file, std::uint8_t key) {
    auto stream = map::TtrXorStream::Open(file, map::TOpenMode::Read, key);
    if (!stream) return stream.error();
    measurer_.SetFaces(options_.FontSystem, options_.FontSystem1);
    renderer_.SuspendDrawing();
    map::TLoadReport report = map_.LoadFromStream(*stream, false, 0);
    indexObjects();
    if (options_.mpAllMapAfterLoad || !(std::isfinite(map_.Header.Scale) && map_.Header.Scale > 0))
        ShowWholeMap();
    else
        ShowDefaultView();
    renderer_.ResumeDrawing();
    return report;
}

void TMapView::OptionsChanged() {
    measurer_.SetFaces(options_.FontSystem, options_.FontSystem1);
    renderer_.OptionsChanged();
}

void TMapView::Resize(int width, int height) {
    view_.SetControlSize(width, height);
}

void TMapView::ShowDefaultView() {
    const map::TMapHeader& h = map_.Header;
    if (!view_.RestoreView(h.Scale, h.XWind, h.YWind)) ShowWholeMap();
}

void TMapView::ShowWholeMap() {
    const map::TWorldRect& e = view_.Extents();
    view_.ZoomToRect(static_cast<float>(e.Left), static_cast<float>(e.Top),
                     static_cast<float>(e.Right), static_cast<float>(e.Bottom));
}

} // namespace kalvor::render
