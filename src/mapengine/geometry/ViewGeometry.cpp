// SPDX-License-Identifier: MIT
#include "mapengine/geometry/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace kalvor::map {

namespace {
// Every conversion between pixels and world units divides by the scale, so a zero, negative,
// infinite or NaN scale is refused.
bool usableScale(double s) {
    return std::isfinite(s) && s > 0;
}
} // namespace

// Starting from corner 0 means the min and max need no sentinel values.
TWorldRect QuadBounds(const TORXMapObjectMem& object) {
    TWorldRect r{object.Quad[0].X, object.Quad[0].Y, object.Quad[0].X, object.Quad[0].Y};
    for (const TMapPoint& p : object.Quad) {
        r.Left = std::min<double>(r.Left, p.X), r.Top = std::min<double>(r.Top, p.Y);
        r.Right = std::max<double>(r.Right, p.X), r.Bottom = std::max<double>(r.Bottom, p.Y);
    }
    return r;
}

// Scale is pixels per 100 world units, so an 800-pixel control at scale 200 covers 400 world
// units.
float TViewGeometry::ViewWidth() const {
    return static_cast<float>(width_ * 100.0 / scale_);
}
float TViewGeometry::ViewHeight() const {
    return static_cast<float>(height_ * 100.0 / scale_);
}

TWorldRect TViewGeometry::ViewRect() const {
    return {xWind_, yWind_, xWind_ + ViewWidth(), yWind_ + ViewHeight()};
}

void TViewGeometry::SetControlSize(int widthPx, int heightPx) {
    width_ = std::max(widthPx, 0);
    height_ = std::max(heightPx, 0);
}

bool TViewGeometry::SetScale(double scale) {
    // The view centre is read before the scale changes, and the corner is then moved so that the
    // new view is centred on that same point; k_ is pixels per world unit.
    if (!usableScale(scale)) return false;
    float cx, cy;
    ViewCentre(cx, cy);
    scale_ = scale;
    k_ = scale * 0.01;
    xWind_ = cx - ViewWidth() / 2;
    yWind_ = cy - ViewHeight() / 2;
    if (OnChangeScale) OnChangeScale();
    if (OnViewChanged) OnViewChanged();
    return true;
}

void TViewGeometry::SetXWind(float x) {
    xWind_ = x;
    if (OnViewChanged) OnViewChanged();
}

void TViewGeometry::SetYWind(float y) {
    yWind_ = y;
    if (OnViewChanged) OnViewChanged();
}

bool TViewGeometry::RestoreView(double scale, float xWind, float yWind) {
    // Unlike SetScale, the corner is taken as given, without re-centring, but both events still
    // fire.
    if (!usableScale(scale)) return false;
    scale_ = scale;
    k_ = scale * 0.01;
    xWind_ = xWind;
    yWind_ = yWind;
    if (OnChangeScale) OnChangeScale();
    if (OnViewChanged) OnViewChanged();
    return true;
}

void TViewGeometry::ScreenToWorld(float& x, float& y) const {
    const float f = static_cast<float>(100.0 / scale_);
    x = static_cast<float>(double(x) * f + xWind_);
    y = static_cast<float>(double(y) * f + yWind_);
}

void TViewGeometry::WorldToScreen(float& x, float& y) const {
    const float g = static_cast<float>(k_);
    x = static_cast<float>((double(x) - xWind_) * g);
    y = static_cast<float>((double(y) - yWind_) * g);
}

void TViewGeometry::ViewCentre(float& x, float& y) const {
    x = xWind_ + ViewWidth() / 2;
    y = yWind_ + ViewHeight() / 2;
}

void TViewGeometry::ZoomToRect(float x1, float y1, float x2, float y2) {
    const float left = std::min(x1, x2), top = std::min(y1, y2);
    float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    // The corner is set at the old scale so that SetScale, which re-centres on the current view
    // centre, finds the rectangle's middle as that centre. Example: an 800 × 600 control and a
    // rectangle 400 × 100 units gives min(200, 600) = scale 200.
    xWind_ = static_cast<float>((left + w / 2) - width_ * 100.0 / scale_ / 2);
    yWind_ = static_cast<float>((top + h / 2) - height_ * 100.0 / scale_ / 2);
    if (width_ <= 0 || height_ <= 0) { // nothing to fit into: keep the scale
        SetScale(scale_);
        return;
    }
    SetScale(std::min(100.0 * width_ / w, 100.0 * height_ / h)); // 100 / (w / width), exactly
}

bool TViewGeometry::MoveToPoint(double scale, float x, float y) {
    if (!usableScale(scale)) return false;
    float cx, cy;
    ViewCentre(cx, cy);
    const float g = static_cast<float>(k_);
    const double fx = (double(x) - cx) * g, fy = (double(y) - cy) * g;
    // At the same scale, a target less than one control width or height from the centre (in
    // pixels) is reached by scrolling whole pixels instead of jumping.
    if (scale == scale_ && std::fabs(fx) < width_ && std::fabs(fy) < height_) {
        // A dead zone of half a pixel: a target that close to the centre returns false and changes
        // nothing.
        const bool left = fx<-0.5, right = fx> 0.5, up = fy<-0.5, down = fy> 0.5;
        if (!left && !right && !up && !down) return false;
        // At least one axis is set here, so ScrollDirectionOf always yields a direction. Example:
        // fx = 120.4, fy = −3.6 gives RightUp with dx = 120 and dy = 4.
        const TScrollDirection direction = *ScrollDirectionOf(left, right, up, down);
        const int dx = (left || right) ? static_cast<int>(std::lround(std::fabs(fx))) : 0;
        const int dy = (up || down) ? static_cast<int>(std::lround(std::fabs(fy))) : 0;
        if (OnScrollByPixels)
            OnScrollByPixels(direction, dx, dy);
        else
            applyPixelScroll(direction, dx, dy);
        return true;
    }
    // A farther target or a scale change centres the view directly on (x, y) at the new scale.
    xWind_ = static_cast<float>(x - width_ * 100.0 / scale / 2);
    yWind_ = static_cast<float>(y - height_ * 100.0 / scale / 2);
    scale_ = scale; // stored first, so the setter finds (x, y) as the centre
    k_ = scale * 0.01;
    SetScale(scale);
    return true;
}

void TViewGeometry::applyPixelScroll(TScrollDirection direction, int dx, int dy) {
    // Pixels become world units at the current scale; the left and up directions subtract and the
    // right and down directions add, so a diagonal moves both coordinates.
    const double f = 100.0 / scale_;
    const TScrollAxes a = AxesOf(direction);
    if (a.Left) xWind_ = static_cast<float>(xWind_ - dx * f);
    if (a.Right) xWind_ = static_cast<float>(xWind_ + dx * f);
    if (a.Up) yWind_ = static_cast<float>(yWind_ - dy * f);
    if (a.Down) yWind_ = static_cast<float>(yWind_ + dy * f);
    if (OnViewChanged) OnViewChanged();
}

void TViewGeometry::LocateObjects(const TOrxMapList& objects, std::span<const int> indices,
                                  double scale) {
    bool any = false;
    TWorldRect r;
    for (int i : indices) {
        // Indices outside the list are skipped; if none is usable, the view is left unchanged and
        // no event fires.
        if (i < 0 || static_cast<std::size_t>(i) >= objects.size()) continue;
        const TWorldRect b = QuadBounds(objects[static_cast<std::size_t>(i)]);
        if (!any) r = b, any = true;
        r.Include(b);
    }
    if (!any) return;
    const double w = std::fabs(r.Right - r.Left), h = std::fabs(r.Bottom - r.Top);
    const double wc = w == 0 ? 1 : w, hc = h == 0 ? 1 : h; // centring as ZoomToRect does
    // The corner is centred using the old scale_, and SetScale then re-centres on that middle at
    // the final scale.
    xWind_ = static_cast<float>((r.Left + wc / 2) - width_ * 100.0 / scale_ / 2);
    yWind_ = static_cast<float>((r.Top + hc / 2) - height_ * 100.0 / scale_ / 2);
    double s = scale;
    if (!usableScale(s)) {
        // Fit the objects, never closer than ScaleFind; a side of the control without pixels
        // has nothing to fit into and does not take part.
        s = ScaleFind > 0 ? ScaleFind : 800;
        const double wf = w == 0 ? 0.1 : w, hf = h == 0 ? 0.1 : h;
        if (width_ > 0) s = std::min(s, 100.0 * width_ / wf);
        if (height_ > 0) s = std::min(s, 100.0 * height_ / hf);
    }
    SetScale(s);
}

void TViewGeometry::ComputeExtents(const TOrxMapList& objects) {
    extents_ = {};
    // An empty list leaves the extents as a default rectangle.
    if (objects.empty()) return;
    extents_ = QuadBounds(objects.front());
    for (const auto& o : objects)
        extents_.Include(QuadBounds(o));
}

void TViewGeometry::ExtendExtents(float x1, float y1, float x2, float y2) {
    extents_.Include({x1, y1, x2, y2});
}

double TViewGeometry::PathLength(std::span<const TMapPoint> points, std::size_t count) const {
    // count limits how many leading points are measured, so a path that is still being drawn can
    // be measured in part; fewer than two points give 0.
    count = std::min(count, points.size());
    if (count < 2) return 0;
    double length = 0;
    for (std::size_t i = 1; i < count; ++i)
        length += std::hypot(double(points[i].X) - points[i - 1].X,
                             double(points[i].Y) - points[i - 1].Y);
    // The sum of the segment lengths in world units is multiplied by Mashtab and divided by 1000.
    return length * Mashtab / 1000.0;
}

void TViewGeometry::ResetView() {
    extents_ = {};
    xWind_ = yWind_ = 0;
    // The corner is placed at the origin at scale 99, so SetScale(100) re-centres on the centre of
    // that view and fires both events.
    scale_ = 99;
    k_ = 0.99;
    SetScale(100);
}

} // namespace kalvor::map
