// SPDX-License-Identifier: MIT
#include "mapengine/edit/ShapeEdit.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kalvor::map {
namespace {

// Point edits are refused for a locked-out record and for any type without a point list, which
// covers texts, notes, pictures and groups.
bool refusesPoints(const TORXMapObjectMem& o, bool mpLocked) {
    return LockedOut(o, mpLocked) || !IsPointType(o.ObjType);
}

// Copies sizeof(T) bytes starting at byte `at` into a value, so the buffer needs no alignment;
// callers check that the bytes lie inside the buffer.
template <class T> T readLE(const std::vector<std::uint8_t>& b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof(T));
    return v;
}

} // namespace

// A text is answered from its anchor before any type check, so only index 0 succeeds for it,
// whatever its point list holds.
bool GetPoint(const TORXMapObjectMem& o, int i, float& x, float& y) {
    if (const TORXMapText* t = o.text()) {
        if (i != 0) return false;
        x = t->X, y = t->Y;
        return true;
    }
    if (!IsPointType(o.ObjType) || i < 0 || static_cast<std::size_t>(i) >= o.Points.size())
        return false;
    x = o.Points[static_cast<std::size_t>(i)].X;
    y = o.Points[static_cast<std::size_t>(i)].Y;
    return true;
}

bool SetPoint(TORXMapObjectMem& o, int i, float x, float y, bool mpLocked) {
    if (LockedOut(o, mpLocked)) return false;
    if (o.ObjType == cText) {
        TORXMapText* t = o.text();
        if (t == nullptr || i != 0) return false;
        t->X = x, t->Y = y;
        return true;
    }
    if (!IsPointType(o.ObjType)) return false;
    // A negative index is accepted only while the list is empty, where it adds the first point;
    // once points exist it is refused.
    if (i < 0 && !o.Points.empty()) return false;
    // With an empty list the first test already holds, so a negative i is never cast here.
    if (o.Points.empty() || static_cast<std::size_t>(i) >= o.Points.size())
        o.Points.push_back({x, y});
    else
        o.Points[static_cast<std::size_t>(i)] = {x, y};
    o.SyncCount();
    return true;
}

bool InsertPoint(TORXMapObjectMem& o, int i, float x, float y, bool mpLocked) {
    // i may equal the point count, which appends at the end; for an empty list only i = 0 passes.
    if (refusesPoints(o, mpLocked) || i < 0 || static_cast<std::size_t>(i) > o.Points.size())
        return false;
    o.Points.insert(o.Points.begin() + i, {x, y});
    o.SyncCount();
    return true;
}

bool DeletePoint(TORXMapObjectMem& o, int i, bool mpLocked) {
    if (refusesPoints(o, mpLocked) || i < 0 || static_cast<std::size_t>(i) >= o.Points.size())
        return false;
    o.Points.erase(o.Points.begin() + i);
    if (o.Points.empty()) o.Points.shrink_to_fit(); // the shape is released
    o.SyncCount();
    return true;
}

bool GetText(const TORXMapObjectMem& o, TORXMapText& text) {
    if (o.ObjType != cText || o.text() == nullptr) return false;
    text = *o.text();
    return true;
}

bool SetText(TORXMapObjectMem& o, const TORXMapText& text, bool mpLocked) {
    if (o.ObjType != cText || LockedOut(o, mpLocked)) return false;
    o.SetText(text);
    return true;
}

bool GetNote(const TORXMapObjectMem& o, TORXMapZametka& note) {
    if (o.ObjType != cZametka || o.zametka() == nullptr) return false;
    note = *o.zametka();
    return true;
}

bool SetNote(TORXMapObjectMem& o, const TORXMapZametka& note, bool mpLocked) {
    if (o.ObjType != cZametka || LockedOut(o, mpLocked)) return false;
    o.SetZametka(note);
    return true;
}

bool GetPicture(const TORXMapObjectMem& o, TORXMapPicture& picture) {
    if (o.picture() == nullptr) return false;
    picture = *o.picture();
    return true;
}

void SetPicture(TORXMapObjectMem& o, TORXMapPicture picture) {
    o.SetPicture(std::move(picture));
    o.Count = 42;
}

bool SetNaturalPictureSize(TORXMapPicture& p, const IPictureSizes* sizes) {
    double width = 0, height = 0;
    if (p.Kind == 0) {
        // The 14-byte file header, then an information header of at least 40 bytes.
        const auto& b = p.Data;
        // A buffer shorter than both headers together, or without the "BM" signature, is refused
        // before any field is read.
        if (b.size() < 14 + 40 || b[0] != 'B' || b[1] != 'M') return false;
        const std::uint32_t infoSize = readLE<std::uint32_t>(b, 14);
        // The information header must also fit inside the data; with at least 54 bytes present,
        // b.size() - 14 cannot wrap.
        if (infoSize < 40 || infoSize > b.size() - 14) return false;
        // Offsets 18 and 22 are the width and height of the information header; a negative height
        // marks a top-down bitmap.
        const std::int32_t w = readLE<std::int32_t>(b, 18);
        const std::int32_t h = readLE<std::int32_t>(b, 22);
        // INT32_MIN is refused because std::abs of it would overflow.
        if (w <= 0 || h == 0 || h == INT32_MIN) return false;
        // Offsets 38 and 42 hold the resolutions in pixels per metre. Example: w = 567 and xRes =
        // 2835 give fx = 2.835 and a width of 200.
        const std::int32_t xRes = readLE<std::int32_t>(b, 38);
        const std::int32_t yRes = readLE<std::int32_t>(b, 42);
        const double fx = xRes > 0 ? xRes / 1000.0 : 1.0; // pixels per millimetre
        const double fy = yRes > 0 ? yRes / 1000.0 : 1.0;
        width = w / fx;
        height = std::abs(h) / fy;
    } else if (p.Kind == 1) {
        // A JPEG can only be measured through `sizes`; without it, or when it reports no size or a
        // non-positive one, the picture keeps its corners.
        if (sizes == nullptr) return false;
        const auto size = sizes->JpegSize(p.Data);
        if (!size || size->Width <= 0 || size->Height <= 0) return false;
        width = size->Width;
        height = size->Height;
    } else {
        return false;
    }
    // Corner 0 stays put and the others follow clockwise on screen: 1 to its right, 2 diagonally
    // opposite, 3 below it; the far edges are rounded to the nearest whole value.
    const float x0 = p.Corners[0].X, y0 = p.Corners[0].Y;
    const float x3 = static_cast<float>(std::nearbyint(x0 + width));
    const float y3 = static_cast<float>(std::nearbyint(y0 + height));
    p.Corners[1] = {x3, y0};
    p.Corners[2] = {x3, y3};
    p.Corners[3] = {x0, y3};
    return true;
}

} // namespace kalvor::map
