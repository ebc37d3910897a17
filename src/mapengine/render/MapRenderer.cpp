// SPDX-License-Identifier: MIT
#include "mapengine/render/MapRenderer.h"

#include "mapengine/render/FontFaces.h"
#include "mapengine/render/PointConversion.h"
#include "mapengine/render/QtDrawObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace kalvor::render {
namespace {

// Draws the map's objects into an off-screen ARGB32 premultiplied buffer, sized to the control
// times the device pixel ratio, through a drawing adapter and a painter bound to it. A full redraw
// fills the background, collects object indices per plane for the view's query rectangle (from the
// spatial index when enabled) and paints the planes in order; scrolling shifts the kept pixels and
// repaints only the uncovered strips through RedrawRects, which runs the same steps under a clip.
// dirty_ marks the buffer stale, enabled_ holds drawing back, and two guard flags stop event hooks
// from re-entering a build or a redraw; found objects are drawn highlighted in a phase BlinkTick
// alternates.
constexpr std::size_t kPlaneReserve = 2000;

// Clears a flag on every exit path.
class TGuard {
public:
    // The flag is set for the guard's lifetime and then cleared, not restored, so a guard is taken
    // only after checking the flag is clear.
    explicit TGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~TGuard() { flag_ = false; }
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

private:
    bool& flag_;
};

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// World offsets are 100 / scale units a pixel, so a zero, negative or non-finite scale skips
// drawing.
bool usable(double scale) {
    return std::isfinite(scale) && scale > 0;
}

// Moves the picture by (dx, dy) pixels within itself; uncovered pixels keep old content.
void shiftImage(QImage& image, int dx, int dy) {
    const int w = image.width(), h = image.height();
    // A shift as large as the picture keeps nothing, so nothing is moved.
    if (std::abs(dx) >= w || std::abs(dy) >= h) return;
    const int bpp = image.depth() / 8;
    // Without horizontal movement and without row padding the kept rows are contiguous; one
    // memmove, which allows the overlap, moves them all.
    if (dx == 0 && image.bytesPerLine() == w * bpp) {
        // Whole rows: the kept rows are one block of memory.
        const std::size_t row = static_cast<std::size_t>(image.bytesPerLine());
        uchar* bits = image.bits();
        const std::size_t kept = row * static_cast<std::size_t>(h - std::abs(dy));
        // Positive dy moves content down: rows 0…h − dy − 1 go to dy…h − 1.
        if (dy > 0)
            std::memmove(bits + row * static_cast<std::size_t>(dy), bits, kept);
        else
            std::memmove(bits, bits + row * static_cast<std::size_t>(-dy), kept);
        return;
    }
    const int rowBytes = (w - std::abs(dx)) * bpp;
    // Positive dx moves content right: for dx = 3 each row copies pixels 0…w − 4 to 3…w − 1.
    const int srcX = dx >= 0 ? 0 : -dx, dstX = dx >= 0 ? dx : 0;
    auto copyRow = [&](int y) {
        const uchar* src = image.constScanLine(y - dy) + srcX * bpp;
        uchar* dst = image.scanLine(y) + dstX * bpp;
        std::memmove(dst, src, static_cast<std::size_t>(rowBytes));
    };
    // Moving down, rows are copied bottom-up so each source row above is read before it is
    // overwritten; moving up, top-down for the same reason.
    if (dy > 0)
        for (int y = h - 1; y >= dy; --y)
            copyRow(y);
    else
        for (int y = 0; y < h + dy; ++y)
            copyRow(y);
}

} // namespace

// A null adapter is replaced by the Qt one; painter_ is bound to *adapter_, which must already
// hold the chosen adapter when painter_ is built.
TMapRenderer::TMapRenderer(map::TMapData& map, map::TViewGeometry& view,
                           map::tOrxMapOptions& options, std::unique_ptr<TDrawObject> adapter)
    : map_(map), view_(view), options_(options),
      adapter_(adapter ? std::move(adapter) : std::make_unique<TQtDrawObject>()),
      painter_(*adapter_, options_, Events) {
    // The plane lists are rebuilt on every redraw; reserving up front spares the first redraws
    // from regrowing them.
    for (auto& l : planes_)
        l.reserve(kPlaneReserve);
    for (auto& l : raised_)
        l.reserve(kPlaneReserve);
    adapter_->SetMode(options_.UseGDIPlus);
    adapter_->SetOpacity(options_.AlphaBlending);
    adapter_->SetSmoothing(options_.AntiAliasing);
}

TMapRenderer::~TMapRenderer() {
    // Releases the adapter's binding to the buffer this renderer owns.
    adapter_->Unbind();
}

TViewParams TMapRenderer::ViewParams() const {
    TViewParams v;
    v.Scale = view_.Scale();
    v.XWind = view_.XWind();
    v.YWind = view_.YWind();
    v.Width = view_.ControlWidth();
    v.Height = view_.ControlHeight();
    return v;
}

bool TMapRenderer::view3DActive() const {
    return options_.View3D && view_.Scale() >= options_.MinScale3D;
}

// When the turned offset points down (Dy ≥ 0) the top edge moves up by Dy, otherwise the bottom
// edge moves down; left and right likewise. 20000 / scale world units are 200 pixels.
TWorldRect TMapRenderer::Grow3D(const TWorldRect& rect) const {
    if (!view3DActive()) return rect;
    // Blocks standing up to 200 pixels beyond the side opposite to the extrusion reach in.
    const TOffset o = TurnOffset(20000.0 / view_.Scale(), 0, options_.View3DAngle);
    TWorldRect r = rect;
    if (o.Dy >= 0)
        r.Top -= o.Dy;
    else
        r.Bottom -= o.Dy;
    if (o.Dx >= 0)
        r.Left -= o.Dx;
    else
        r.Right -= o.Dx;
    return r;
}

void TMapRenderer::SetBackgroundColor(TColor c) {
    background_ = c;
    dirty_ = true;
    // While drawing is held back FullRedraw returns at once and dirty_ stays set, so ResumeDrawing
    // repaints with the new colour.
    FullRedraw();
}

void TMapRenderer::SetFilter(bool on) {
    filter_ = on;
    dirty_ = true;
    FullRedraw();
}

void TMapRenderer::OptionsChanged() {
    options_.View3DAngle = map::NormalizeView3DAngle(options_.View3DAngle);
    adapter_->SetMode(options_.UseGDIPlus);
    adapter_->SetOpacity(options_.AlphaBlending);
    adapter_->SetSmoothing(options_.AntiAliasing);
    float cx = 0, cy = 0;
    view_.ViewCentre(cx, cy);
    // The depth field follows the view centre and angle; depthKey reads it when ordering raised
    // blocks.
    painter_.Depth.Compute(cx, cy, options_.View3DAngle);
    adapter_->TextFace = options_.FontSystem;
    adapter_->TextHeight = PointsToPixels(options_.mpNumberDomSizeFont) + 4;
    adapter_->TextBold = options_.mpNumberDomBold;
    // Thirteen W's stand for the widest house number; RedrawRects widens a strip's reach for
    // raised blocks by half of it.
    maxNumberExtent_ = adapter_->TextExtent("WWWWWWWWWWWWW");
    dirty_ = true;
    FullRedraw();
}

void TMapRenderer::ViewChanged() {
    dirty_ = true;
    FullRedraw();
}

void TMapRenderer::ResumeDrawing() {
    enabled_ = true;
    dirty_ = true;
    FullRedraw();
}

void TMapRenderer::SetDevicePixelRatio(double ratio) {
    // The buffer is only marked stale here; the next redraw rebuilds it at the new size.
    if (!std::isfinite(ratio) || ratio < 1) ratio = 1;
    if (ratio == ratio_) return;
    ratio_ = ratio;
    dirty_ = true;
}

QSize TMapRenderer::deviceSize() const {
    const QSize size(std::max(0, view_.ControlWidth()), std::max(0, view_.ControlHeight()));
    // Rounded up: a 101-pixel-wide control at ratio 1.5 gets a 152-pixel buffer.
    return ratio_ == 1 ? size
                       : QSize(static_cast<int>(std::ceil(size.width() * ratio_)),
                               static_cast<int>(std::ceil(size.height() * ratio_)));
}

bool TMapRenderer::bufferFits() const {
    return buffer_.size() == deviceSize() && buffer_.devicePixelRatio() == ratio_;
}

void TMapRenderer::resizeBuffer(bool keepPixels) {
    if (bufferFits()) return;
    const QSize size = deviceSize();
    QImage next(size, QImage::Format_ARGB32_Premultiplied);
    next.setDevicePixelRatio(ratio_);
    // Pixels kept across a ratio change would be at the wrong scale, so they are dropped.
    keepPixels = keepPixels && buffer_.devicePixelRatio() == ratio_;
    if (keepPixels && !buffer_.isNull() && !next.isNull()) {
        // 4 bytes a pixel; only the overlapping top-left part is copied, the rest is left for the
        // redraw to paint.
        const int w = std::min(size.width(), buffer_.width()) * 4;
        for (int y = 0; y < std::min(size.height(), buffer_.height()); ++y)
            std::memcpy(next.scanLine(y), buffer_.constScanLine(y), static_cast<std::size_t>(w));
    }
    buffer_ = std::move(next);
}

void TMapRenderer::fillBackground(const QRect& rect) {
    adapter_->Brush = TCanvasBrush{background_, bsSolid, nullptr};
    // The grass texture replaces the solid fill only when texturing is on and a texture is loaded.
    if (options_.Texture && grass_.width() >= 1) adapter_->Brush.Pattern = &grass_;
    adapter_->FillRect(rect);
}

// Resets the painter's per-redraw state; RedrawRects calls it again for each strip.
void TMapRenderer::prepare() {
    painter_.View = ViewParams();
    painter_.Icons = icons_;
    painter_.BlinkCopy = false;
    painter_.VertexMarkers = VertexMarkers;
}

double TMapRenderer::depthKey(const map::TORXMapObjectMem& o) const {
    // Only polygons get a depth key, the largest depth among their points.
    if (o.ObjType != map::cPolygon) return 0;
    double key = 0;
    for (const map::TMapPoint& p : o.Points)
        key = std::max(key, painter_.Depth.Depth(p.X, p.Y));
    return key;
}

void TMapRenderer::BuildPlaneLists(const TWorldRect& rect) {
    // Hooks called while building can reach this again; a nested call returns without touching the
    // lists being filled.
    if (buildGuard_) return;
    TGuard guard(buildGuard_);
    for (auto& l : planes_)
        l.clear();
    for (auto& l : raised_)
        l.clear();
    painter_.Clip = rect;
    painter_.View = ViewParams();
    const map::TOrxMapList& objects = map_.Objects;
    if (objects.empty()) return;
    const double k = view_.K();
    const bool active3D = view3DActive();
    auto consider = [&](int i) {
        const map::TORXMapObjectMem& o = objects[static_cast<std::size_t>(i)];
        if (!QuadMeetsRect(o, rect)) return;
        if (ObjectFilter && !ObjectFilter(o)) return;
        if (filter_) {
            if (o.Class < 0 || !map_.FilterSet.Contains(o.Class)) return;
            bool visible = true;
            if (Events.OnFilteredObject) Events.OnFilteredObject(o, visible);
            if (!visible) return;
        }
        // Planes −64…64 map to lists 0…128; planes beyond are clamped into the end lists.
        const int plane = std::clamp(o.Plane, -64, 64) + 64;
        // Lines with a pen are kept by width alone, Pen.Width × K() against mpLineWidthMin,
        // whatever their box.
        if (o.ObjType == map::cLine && o.Pen.Width > 0) {
            if (o.Pen.Width * k >= options_.mpLineWidthMin) planes_[plane].push_back(i);
            return;
        }
        if (o.ObjType == map::cZametka) {
            if (view_.Scale() >= options_.MinScaleIcon) planes_[plane].push_back(i);
            return;
        }
        // Other objects whose box is at most ObjectView on both axes after × K() are dropped as
        // too small.
        if (std::abs(o.Quad[2].X - o.Quad[0].X) * k <= options_.ObjectView &&
            std::abs(o.Quad[2].Y - o.Quad[0].Y) * k <= options_.ObjectView)
            return;
        // Raised blocks go to their own lists, drawn after the plane's flat objects; the height
        // threshold keeps flat polygons in the flat list.
        if (active3D && o.ObjType == map::cPolygon && painter_.HeightOf(o) > 0.000001f)
            raised_[plane].push_back(i);
        else
            planes_[plane].push_back(i);
    };
    // candidates_ is reused between calls; indices outside the object list are skipped.
    if (index_ != nullptr && index_->Enabled()) {
        // Only the objects whose box meets the rectangle, each once, in list order.
        index_->QueryIntersecting(rect.Left, rect.Top, rect.Right, rect.Bottom, candidates_);
        for (const std::int32_t i : candidates_)
            if (i >= 0 && static_cast<std::size_t>(i) < objects.size()) consider(i);
    } else {
        for (std::size_t i = 0; i < objects.size(); ++i)
            consider(static_cast<int>(i));
    }
    if (active3D) {
        std::vector<std::pair<double, int>> keyed;
        for (auto& list : raised_) {
            // A list of one block needs no ordering.
            if (list.size() < 2) continue;
            keyed.clear();
            for (int i : list)
                keyed.emplace_back(depthKey(objects[static_cast<std::size_t>(i)]), i);
            // Largest key first; the sort is stable, so blocks with equal keys keep list order.
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (std::size_t j = 0; j < list.size(); ++j)
                list[j] = keyed[j].second;
        }
    }
}

bool TMapRenderer::isFound(int index) const {
    // A negative index turns into a huge unsigned value and counts as not found, as does an index
    // past the flags sized at SetFoundObjects.
    return !found_.empty() && static_cast<std::size_t>(index) < foundFlags_.size() &&
           foundFlags_[static_cast<std::size_t>(index)] != 0;
}

void TMapRenderer::drawObject(int index, int pass) {
    const map::TORXMapObjectMem& o = map_.Objects[static_cast<std::size_t>(index)];
    if (isFound(index))
        painter_.PaintHighlight(o, pass, blinkPhase_);
    else
        painter_.Paint(o, pass);
}

// A raised block reaches from its footprint to its roof: the footprint's box and the box
// moved by the block's own extrusion. The query of a strip grows by the tallest extrusion
// there can be; this keeps only the blocks that themselves reach the strip.
bool TMapRenderer::raisedBlockMeets(const map::TORXMapObjectMem& o, const TWorldRect& rect) const {
    const TWorldRect box = map::QuadBounds(o);
    const TOffset e = ExtrusionOffset(painter_.HeightOf(o), options_.View3DAngle);
    const TWorldRect reach{std::min(box.Left, box.Left + e.Dx), std::min(box.Top, box.Top + e.Dy),
                           std::max(box.Right, box.Right + e.Dx),
                           std::max(box.Bottom, box.Bottom + e.Dy)};
    // Example: a footprint from Left 0 to Right 10 with an extrusion Dx of −4 reaches from −4 to
    // 10.
    return reach.Right >= rect.Left && reach.Left <= rect.Right && reach.Bottom >= rect.Top &&
           reach.Top <= rect.Bottom;
}

// A strip draws exactly as the full redraw, highlight copies included.
void TMapRenderer::drawPlanes(bool strip) {
    const map::TOrxMapList& objects = map_.Objects;
    // raised_ is filled only while the 3D view is active, so with 3D off this pass finds empty
    // lists.
    const bool raisedPass = view_.Scale() >= options_.MinScale3D;
    // Per plane, lowest first: pass 0 for every object, then pass 1 for borders, then raised
    // blocks, so a plane's borders lie over its fills and its blocks over both.
    for (std::size_t p = 0; p < planes_.size(); ++p) {
        for (int i : planes_[p]) {
            const map::TORXMapObjectMem& o = objects[static_cast<std::size_t>(i)];
            // Notes are painted without the clip test and never highlighted.
            if (o.ObjType == map::cZametka) {
                painter_.Paint(o, 0);
                continue;
            }
            if (!QuadMeetsRect(o, painter_.Clip)) continue;
            drawObject(i, 0);
        }
        for (int i : planes_[p]) {
            const map::TORXMapObjectMem& o = objects[static_cast<std::size_t>(i)];
            // Text objects and objects without a border get no second pass.
            if (o.ObjType == map::cText || !HasBorder(o)) continue;
            if (!QuadMeetsRect(o, painter_.Clip)) continue;
            drawObject(i, 1);
        }
        if (raisedPass)
            for (int i : raised_[p]) {
                const map::TORXMapObjectMem& o = objects[static_cast<std::size_t>(i)];
                if (!QuadMeetsRect(o, painter_.Clip)) continue;
                // A strip's clip is grown by the tallest possible reach, so each block is also
                // tested against its own reach.
                if (strip && !raisedBlockMeets(o, stripReach_)) continue;
                drawObject(i, 0);
            }
    }
}

bool TMapRenderer::FullRedraw() {
    // Returns true only when the buffer was repainted.
    if (!enabled_ || redrawGuard_ || !usable(view_.Scale())) return false;
    TGuard guard(redrawGuard_);
    const QSize size(std::max(0, view_.ControlWidth()), std::max(0, view_.ControlHeight()));
    if (!dirty_ && bufferFits()) return false;
    const double scale = view_.Scale();
    const TViewParams v = ViewParams();
    const TWorldRect viewRect = v.WorldRect();
    const TWorldRect query = Grow3D(viewRect);
    // 5 pixels in world units, so objects just outside the view whose drawing reaches in are
    // collected.
    const double margin = 500.0 / scale;

    // Everything is repainted, so old pixels are not copied.
    resizeBuffer(false);
    if (buffer_.isNull()) {
        // A control of zero width or height gives a null buffer; the redraw is counted as done
        // without drawing.
        dirty_ = false;
        return false;
    }
    adapter_->Bind(&buffer_);
    prepare();
    fillBackground(QRect(QPoint(0, 0), size));
    if (Events.OnBeforeRisovan) Events.OnBeforeRisovan(*adapter_);
    // BuildPlaneLists sets painter_.Clip to its query, so the clip must be set after it.
    BuildPlaneLists(query.Grown(margin));
    // The clip follows the query: the roofs of blocks standing outside the view show.
    painter_.Clip = Grow3D(viewRect.Grown(3));
    if (Events.OnPaintBackground)
        Events.OnPaintBackground(
            *adapter_, static_cast<float>(viewRect.Left), static_cast<float>(viewRect.Top),
            static_cast<float>(viewRect.Right), static_cast<float>(viewRect.Bottom));
    drawPlanes(false);
    if (Events.OnAfterRisovan) Events.OnAfterRisovan(*adapter_);
    adapter_->Unbind();
    dirty_ = false;
    return true;
}

void TMapRenderer::RedrawRects(std::span<const QRect> rects) {
    if (!enabled_ || redrawGuard_ || !usable(view_.Scale())) return;
    TGuard guard(redrawGuard_);
    resizeBuffer(true);
    if (buffer_.isNull()) return;
    const double scale = view_.Scale();
    const TViewParams v = ViewParams();
    const TWorldRect viewRect = v.WorldRect();
    adapter_->Bind(&buffer_);
    for (const QRect& r0 : rects) {
        // Strips are in logical pixels; parts outside the control are dropped.
        const QRect r = r0.intersected(logicalRect());
        if (r.isEmpty()) continue;
        prepare();
        adapter_->SetClipRect(r);
        // 100 / scale world units a pixel, and right() + 1 because QRect's right edge is
        // inclusive: at scale 200 a strip from x 0 to 39 covers 20 world units.
        const TWorldRect world{
            v.XWind + r.left() * 100.0 / scale, v.YWind + r.top() * 100.0 / scale,
            v.XWind + (r.right() + 1) * 100.0 / scale, v.YWind + (r.bottom() + 1) * 100.0 / scale};
        // Small rectangles, such as one object's, get a 50-pixel margin, others 30.
        const int m = (r.width() < 30 && r.height() < 30) ? 50 : 30;
        const TWorldRect grown = Grow3D(world);
        fillBackground(r);
        if (Events.OnBeforeRisovan) Events.OnBeforeRisovan(*adapter_);
        const auto queryStart = std::chrono::steady_clock::now();
        BuildPlaneLists(grown.Grown(m * 100.0 / scale));
        stripCounters_.QueryMs += msSince(queryStart);
        const auto drawStart = std::chrono::steady_clock::now();
        // At least the plane-list margin, so that the strip draws what a full redraw draws.
        painter_.Clip = grown.Grown(std::max<double>(m, m * 100.0 / scale));
        // Raised blocks: their house numbers may stand out of their box by half a number.
        const double number = std::max(maxNumberExtent_.width(), maxNumberExtent_.height()) / 2.0;
        // Example: at scale 200 with m = 30 the growth is max(30, 15) = 30 world units, plus half
        // the widest number in world units.
        stripReach_ = world.Grown(std::max<double>(m, m * 100.0 / scale) + number * 100.0 / scale);
        if (Events.OnPaintBackground)
            Events.OnPaintBackground(
                *adapter_, static_cast<float>(viewRect.Left), static_cast<float>(viewRect.Top),
                static_cast<float>(viewRect.Right), static_cast<float>(viewRect.Bottom));
        drawPlanes(true);
        // The clip is reset after each strip, so the next strip and later full redraws start
        // unclipped.
        adapter_->SetClipRect(QRect());
        stripCounters_.DrawMs += msSince(drawStart);
        ++stripCounters_.Strips;
    }
    // The after-hook runs once for all strips.
    if (Events.OnAfterRisovan) Events.OnAfterRisovan(*adapter_);
    adapter_->Unbind();
    dirty_ = false;
}

bool TMapRenderer::ScrollByPixels(map::TScrollDirection direction, int dx, int dy) {
    if (!usable(view_.Scale())) return false;
    // Signs come from the direction, so only magnitudes count; an axis the direction does not move
    // along is zeroed.
    dx = std::abs(dx);
    dy = std::abs(dy);
    const auto [left, right, up, down] = map::AxesOf(direction);
    if (!left && !right) dx = 0;
    if (!up && !down) dy = 0;
    if (dx == 0 && dy == 0) return false;
    const double f = 100.0 / view_.Scale();
    const float newX = view_.XWind() + static_cast<float>((right ? dx : -dx) * f);
    const float newY = view_.YWind() + static_cast<float>((down ? dy : -dy) * f);
    // The new window may leave the map's extents by at most a third of the view's width, on the
    // vertical axis as well.
    if (options_.LockScrollOutMap) {
        const map::TWorldRect& e = view_.Extents();
        const double w = view_.ViewWidth(), third = w / 3;
        if (left && newX < e.Left - third) return false;
        if (right && newX + w > e.Right + third) return false;
        if (up && newY < e.Top - third) return false;
        if (down && newY + view_.ViewHeight() > e.Bottom + third) return false;
    }
    const int W = view_.ControlWidth(), H = view_.ControlHeight();
    // Moving both corners fires the view hooks; they must not redraw in full meanwhile.
    const bool wasEnabled = enabled_, wasDirty = dirty_;
    enabled_ = false;
    view_.SetXWind(newX);
    view_.SetYWind(newY);
    enabled_ = wasEnabled;
    // dirty_ is put back as it was, so marks the hooks set during the move do not force a full
    // redraw.
    dirty_ = wasDirty;
    // The kept pixels move by whole device pixels only.
    const double ddx = dx * ratio_, ddy = dy * ratio_;
    // Example: at ratio 1.5 a 3-pixel scroll is 4.5 device pixels and cannot be shifted, so the
    // view is redrawn in full.
    const bool whole = ddx == std::floor(ddx) && ddy == std::floor(ddy);
    // A full redraw also follows a scroll of the whole control or more, a buffer of the wrong
    // size, or one already stale.
    if (dx >= W || dy >= H || !bufferFits() || dirty_ || !whole) {
        dirty_ = true;
        FullRedraw();
        return true;
    }
    const auto moveStart = std::chrono::steady_clock::now();
    const int sx = static_cast<int>(ddx), sy = static_cast<int>(ddy);
    // Scrolling right or down moves the content left or up, hence the negated shifts.
    shiftImage(buffer_, right ? -sx : sx, down ? -sy : sy);
    stripCounters_.MoveMs += msSince(moveStart);
    std::vector<QRect> strips;
    auto strip = [&](int x1, int y1, int x2, int y2) {
        // Ends are exclusive and QRect's corner form takes inclusive ones, hence − 1: scrolling
        // right by 40 on an 800-pixel control repaints columns 760…799.
        if (x2 > x1 && y2 > y1) strips.emplace_back(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    };
    switch (direction) {
    case map::TScrollDirection::Left:
        strip(0, 0, dx, H);
        break;
    case map::TScrollDirection::Up:
        strip(0, 0, W, dy);
        break;
    case map::TScrollDirection::Right:
        strip(W - dx, 0, W, H);
        break;
    case map::TScrollDirection::Down:
        strip(0, H - dy, W, H);
        break;
    case map::TScrollDirection::LeftUp:
        strip(0, 0, dx, H);
        // In diagonal scrolls the second strip leaves out the columns the first covers, so no
        // pixel is drawn twice.
        strip(dx, 0, W, dy);
        break;
    case map::TScrollDirection::RightUp:
        strip(0, 0, W - dx, dy);
        strip(W - dx, 0, W, H);
        break;
    case map::TScrollDirection::RightDown:
        strip(W - dx, 0, W, H);
        strip(0, H - dy, W - dx, H);
        break;
    case map::TScrollDirection::LeftDown:
        strip(0, 0, dx, H);
        strip(dx, H - dy, W, H);
        break;
    }
    RedrawRects(strips);
    return true;
}

QRect TMapRenderer::RedrawObject(int index) {
    // Indices out of range and objects outside the view give an empty rectangle and draw nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= map_.Objects.size()) return {};
    const TWorldRect viewRect = ViewParams().WorldRect();
    const map::TORXMapObjectMem& o = map_.Objects[static_cast<std::size_t>(index)];
    if (!QuadMeetsRect(o, viewRect)) return {};
    const TViewParams v = ViewParams();
    int x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (const map::TMapPoint& p : o.Quad) {
        const QPoint d = ToDevice(v, p.X, p.Y);
        x1 = std::min(x1, d.x());
        y1 = std::min(y1, d.y());
        x2 = std::max(x2, d.x());
        y2 = std::max(y2, d.y());
    }
    // The device box of the object's quad, grown 2 pixels each side, is redrawn; the part returned
    // lies inside the control.
    const QRect rect = QRect(QPoint(x1, y1), QPoint(x2, y2)).adjusted(-2, -2, 2, 2);
    const QRect one[1] = {rect};
    RedrawRects(one);
    return rect.intersected(logicalRect());
}

void TMapRenderer::SetFoundObjects(std::vector<int> indices) {
    found_ = std::move(indices);
    // Flags are sized to the present object count; indices outside it stay in found_ but are not
    // highlighted.
    foundFlags_.assign(map_.Objects.size(), 0);
    for (int i : found_)
        if (i >= 0 && static_cast<std::size_t>(i) < foundFlags_.size())
            foundFlags_[static_cast<std::size_t>(i)] = 1;
    // Only marked stale; the next redraw or blink tick shows the change.
    dirty_ = true;
}

void TMapRenderer::ClearFoundObjects() {
    found_.clear();
    foundFlags_.clear();
    // The blink restarts from the off phase next time.
    blinkPhase_ = false;
    dirty_ = true;
}

void TMapRenderer::ListChanged(const map::TListChange& change) {
    if (change.Kind == map::TListChange::Replaced) {
        ClearFoundObjects();
        return;
    }
    if (found_.empty()) return;
    // top is the largest found index; low is the first index the change touches, for a move the
    // smaller of its two ends.
    const int top = *std::max_element(found_.begin(), found_.end());
    const int low =
        change.Kind == map::TListChange::Moved ? std::min(change.Index, change.To) : change.Index;
    // Example: found {3, 9} and a deletion at 12: 12 > 9, so no found index shifts and only the
    // flags are resized to the new count.
    if (change.Kind == map::TListChange::Appended || low > top) {
        foundFlags_.resize(map_.Objects.size(), 0); // no found object moved
        return;
    }
    std::vector<int> renumbered = found_;
    // Otherwise a copy is renumbered by the change and the flags are rebuilt from it.
    change.Renumber(renumbered);
    SetFoundObjects(std::move(renumbered));
}

bool TMapRenderer::BlinkTick() {
    // An empty map drops the found set without redrawing.
    if (map_.Objects.empty()) {
        found_.clear();
        foundFlags_.clear();
        return false;
    }
    if (found_.empty()) return false;
    blinkPhase_ = !blinkPhase_;
    dirty_ = true;
    // Returns true once the phase is toggled, whether or not FullRedraw painted.
    FullRedraw();
    return true;
}

} // namespace kalvor::render
