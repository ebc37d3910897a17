// SPDX-License-Identifier: MIT
#include "mapengine/render/MapView.h"

#include "mapengine/model/Quad.h"
#include "mapengine/model/XorStream.h"
#include "mapengine/render/PictureDecoder.h"

#include <cmath>

namespace kalvor::render {
namespace {

// The natural size of JPEG pictures for the editor, from their headers.
class TJpegSizes final : public map::IPictureSizes {
public:
    // Returns no size when the decoded header gives an empty size (zero or negative width or
    // height); otherwise it passes the width and height on unchanged.
    std::optional<map::TPixelSize> JpegSize(std::span<const std::uint8_t> data) const override {
        const QSize size = render::JpegSize(data);
        if (size.isEmpty()) return std::nullopt;
        return map::TPixelSize{size.width(), size.height()};
    }
};
// One instance for the whole program; each view's editor holds its address as PictureSizes, so it
// must outlive every view.
const TJpegSizes jpegSizes;

} // namespace

// Mode 1 picks fast smoothing and mode 2 high-quality smoothing, both with UseGDIPlus on; any
// other value, 0 included, turns UseGDIPlus off and smoothing to none.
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
    : index_(&map_.Objects), lookup_(map_, view_, options_, index_),
      editor_(map_, view_, options_, index_, lookup_),
      renderer_(map_, view_, options_, std::move(adapter)) {
    map_.SetTextMeasurer(&measurer_);
    index_.SetEnabled(true);
    renderer_.SetIndex(&index_);
    editor_.PictureSizes = &jpegSizes;
    // Editor edits only mark the renderer dirty, while view moves redraw at once and then tell
    // OnPictureChanged.
    editor_.OnChanged = [this] { renderer_.MarkDirty(); };
    editor_.OnListChanged = [this](const map::TListChange& c) { listChanged(c); };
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
    // The built-in set must exist before SetIconSet(nullptr), which falls back to it.
    builtin_ = TOrxIcon::Builtin();
    SetIconSet(nullptr);
}

TMapView::~TMapView() {
    // Without this the icon set could call back into a destroyed view.
    if (icons_) icons_->Unsubscribe(iconsKey_);
}

void TMapView::SetIconSet(TOrxIcon* icons) {
    if (icons_) icons_->Unsubscribe(iconsKey_);
    icons_ = icons ? icons : builtin_.get();
    renderer_.SetIcons(icons_);
    lookup_.Icons = icons_;
    iconsKey_ = icons_->Subscribe([this](bool gone) {
        if (gone) {
            // Clearing icons_ first keeps SetIconSet from unsubscribing from the set that is going
            // away.
            icons_ = nullptr; // its subscription goes with it
            SetIconSet(nullptr);
        }
        renderer_.MarkDirty();
    });
    renderer_.MarkDirty();
}

void TMapView::indexObjects() {
    // The lookup rebuilds the index and extents before the editor and the renderer react, and
    // subscribers are told last, when everything is consistent.
    lookup_.ObjectsReplaced(); // index, extents, Mashtab; no held index survives
    editor_.ListReplaced();
    renderer_.MarkDirty();
    listChanged(map::TListChange::replaced());
}

void TMapView::listChanged(const map::TListChange& change) {
    renderer_.ListChanged(change);
    // A subscriber may unsubscribe (or subscribe) while it is told.
    const auto holders = subscribers_;
    for (const auto& [key, holder] : holders)
        holder(change);
}

int TMapView::Subscribe(std::function<void(const map::TListChange&)> holder) {
    subscribers_.emplace_back(nextKey_, std::move(holder));
    // Keys count up from nextKey_, so each subscription gets a distinct key; the key returned is
    // the value before the increment.
    return nextKey_++;
}

void TMapView::Unsubscribe(int key) {
    // Removes every entry with this key; an unknown or already removed key changes nothing.
    std::erase_if(subscribers_, [key](const auto& s) { return s.first == key; });
}

void TMapView::MapReplaced() {
    measurer_.SetFaces(options_.FontSystem, options_.FontSystem1);
    // Text and group quads are measured again with the faces just set, before indexing reads them.
    for (map::TORXMapObjectMem& o : map_.Objects)
        if (o.ObjType == map::cText || o.ObjType == map::cGroup) map::ComputeQuad(o, measurer_);
    indexObjects();
}

Result<map::TLoadReport> TMapView::LoadFile(const std::filesystem::path& file, std::uint8_t key) {
    auto stream = map::TtrXorStream::Open(file, map::TOpenMode::Read, key);
    if (!stream) return stream.error();
    measurer_.SetFaces(options_.FontSystem, options_.FontSystem1);
    // Suspended so the load and the following zoom draw nothing half-built; ResumeDrawing then
    // redraws once in full.
    renderer_.SuspendDrawing();
    map::TLoadReport report = map_.LoadFromStream(*stream, false, 0);
    indexObjects();
    // A header scale that is 0, negative, infinite or NaN cannot be restored, so the whole map is
    // shown instead.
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
    // When RestoreView refuses the stored scale and window, the whole map is shown.
    if (!view_.RestoreView(h.Scale, h.XWind, h.YWind)) ShowWholeMap();
}

void TMapView::ShowWholeMap() {
    const map::TWorldRect& e = view_.Extents();
    // The extents are narrowed to float because ZoomToRect takes floats.
    view_.ZoomToRect(static_cast<float>(e.Left), static_cast<float>(e.Top),
                     static_cast<float>(e.Right), static_cast<float>(e.Bottom));
}

} // namespace kalvor::render
