// SPDX-License-Identifier: MIT
#include "mapengine/model/MapObject.h"

#include "mapengine/model/ObjectShape.h"

#include <cmath>

namespace kalvor::map {

// The defaulted special members are defined here, where ObjectShape.h makes TObjectShape complete,
// because a std::unique_ptr to it cannot be destroyed or move-assigned while the type is
// incomplete.
TORXMapObjectMem::TORXMapObjectMem() = default;
TORXMapObjectMem::~TORXMapObjectMem() = default;
// A move hands over the points, shape, address and extension; the source's Shape and Address
// pointers end up null.
TORXMapObjectMem::TORXMapObjectMem(TORXMapObjectMem&&) noexcept = default;
TORXMapObjectMem& TORXMapObjectMem::operator=(TORXMapObjectMem&&) noexcept = default;

// Each field is copied in turn; Shape and Address are cloned into new allocations, so the copy
// shares nothing with `o`, and a null pointer stays null. Extra is copied whatever HasExtra holds.
TORXMapObjectMem::TORXMapObjectMem(const TORXMapObjectMem& o)
    : ID(o.ID), Reserved1(o.Reserved1), Reserved2(o.Reserved2), Quad(o.Quad), CentreX(o.CentreX),
      CentreY(o.CentreY), Plane(o.Plane), Class(o.Class), Locked(o.Locked), ObjType(o.ObjType),
      Count(o.Count), Pen(o.Pen), Brush(o.Brush), HasAddress(o.HasAddress), HasExtra(o.HasExtra),
      Height(o.Height), Alpha(o.Alpha), Points(o.Points),
      Shape(o.Shape ? std::make_unique<TObjectShape>(*o.Shape) : nullptr),
      Address(o.Address ? std::make_unique<TORXMapAddress>(*o.Address) : nullptr), Extra(o.Extra) {}

// Builds the whole deep copy first and then move-assigns it, so if copying throws, this record is
// left as it was. Self-assignment does nothing.
TORXMapObjectMem& TORXMapObjectMem::operator=(const TORXMapObjectMem& o) {
    if (this != &o) *this = TORXMapObjectMem(o);
    return *this;
}

// Yields the variant's alternative only when it holds exactly T; a null shape or another
// alternative gives null. The const overloads use it too, since a const unique_ptr still points to
// a mutable shape.
template <class T> static T* shapeAs(const std::unique_ptr<TObjectShape>& shape) {
    return shape ? std::get_if<std::remove_const_t<T>>(&shape->Value) : nullptr;
}

TORXMapText* TORXMapObjectMem::text() {
    return shapeAs<TORXMapText>(Shape);
}
const TORXMapText* TORXMapObjectMem::text() const {
    return shapeAs<TORXMapText>(Shape);
}
TORXMapZametka* TORXMapObjectMem::zametka() {
    return shapeAs<TORXMapZametka>(Shape);
}
const TORXMapZametka* TORXMapObjectMem::zametka() const {
    return shapeAs<TORXMapZametka>(Shape);
}
TORXMapPicture* TORXMapObjectMem::picture() {
    return shapeAs<TORXMapPicture>(Shape);
}
const TORXMapPicture* TORXMapObjectMem::picture() const {
    return shapeAs<TORXMapPicture>(Shape);
}
TOrxMapList* TORXMapObjectMem::children() {
    return shapeAs<TOrxMapList>(Shape);
}
const TOrxMapList* TORXMapObjectMem::children() const {
    return shapeAs<TOrxMapList>(Shape);
}

// Replacing the shape with points drops any text, note, picture or child list. If objType is not a
// point type, SyncCount finds no shape and leaves Count unchanged.
void TORXMapObjectMem::SetPoints(std::uint8_t objType, std::vector<TMapPoint> points) {
    ObjType = objType;
    Points = std::move(points);
    Shape.reset();
    SyncCount();
}

// Each shaped setter empties Points so the record holds only one form of shape; SyncCount then
// sets Count, e.g. a 10-byte text gives 32.
void TORXMapObjectMem::SetText(TORXMapText value) {
    ObjType = cText;
    Points.clear();
    Shape = std::make_unique<TObjectShape>(TObjectShape{std::move(value)});
    SyncCount();
}

void TORXMapObjectMem::SetZametka(TORXMapZametka value) {
    ObjType = cZametka;
    Points.clear();
    Shape = std::make_unique<TObjectShape>(TObjectShape{std::move(value)});
    SyncCount();
}

// SyncCount has no rule for pictures, so Count keeps whatever value it had before.
void TORXMapObjectMem::SetPicture(TORXMapPicture value) {
    ObjType = cBitmap;
    Points.clear();
    Shape = std::make_unique<TObjectShape>(TObjectShape{std::move(value)});
    SyncCount();
}

void TORXMapObjectMem::SetChildren(TOrxMapList value) {
    ObjType = cGroup;
    Points.clear();
    Shape = std::make_unique<TObjectShape>(TObjectShape{std::move(value)});
    SyncCount();
}

// Stores its own copy; address() follows it only when HasAddress is exactly 1, so both are set
// together here.
void TORXMapObjectMem::SetAddress(const TORXMapAddress& value) {
    Address = std::make_unique<TORXMapAddress>(value);
    HasAddress = 1;
}

void TORXMapObjectMem::ClearAddress() {
    Address.reset();
    HasAddress = 0;
}

// HasExtra becomes 1 whatever the size of `bytes`, including an empty vector.
void TORXMapObjectMem::SetExtra(std::vector<std::uint8_t> bytes) {
    Extra = std::move(bytes);
    HasExtra = 1;
}

void TORXMapObjectMem::ClearExtra() {
    Extra.clear();
    Extra.shrink_to_fit();
    HasExtra = 0;
}

// Point types are decided by ObjType; the others by which shape is present. Examples: a note with
// 5 bytes of text gives 80, a group of 3 children gives 3. A picture, or an unknown type, keeps
// its Count.
void TORXMapObjectMem::SyncCount() {
    if (IsPointType(ObjType))
        Count = static_cast<std::int32_t>(Points.size());
    else if (auto* t = text())
        Count = static_cast<std::int32_t>(t->Text.size()) + 22;
    else if (auto* n = zametka())
        Count = static_cast<std::int32_t>(n->Text.size()) + 75;
    else if (auto* c = children())
        Count = static_cast<std::int32_t>(c->size());
}

// Every field takes part, the reserved ones and Extra included. Shapes and addresses compare by
// content; two nulls are equal, and a null never equals a non-null.
bool operator==(const TORXMapObjectMem& a, const TORXMapObjectMem& b) {
    auto shapeEqual = [](const std::unique_ptr<TObjectShape>& x,
                         const std::unique_ptr<TObjectShape>& y) {
        if (!x || !y) return !x && !y;
        return x->Value == y->Value;
    };
    auto addressEqual = [](const std::unique_ptr<TORXMapAddress>& x,
                           const std::unique_ptr<TORXMapAddress>& y) {
        if (!x || !y) return !x && !y;
        return *x == *y;
    };
    return a.ID == b.ID && a.Reserved1 == b.Reserved1 && a.Reserved2 == b.Reserved2 &&
           a.Quad == b.Quad && a.CentreX == b.CentreX && a.CentreY == b.CentreY &&
           a.Plane == b.Plane && a.Class == b.Class && a.Locked == b.Locked &&
           a.ObjType == b.ObjType && a.Count == b.Count && a.Pen == b.Pen && a.Brush == b.Brush &&
           a.HasAddress == b.HasAddress && a.HasExtra == b.HasExtra && a.Height == b.Height &&
           a.Alpha == b.Alpha && a.Points == b.Points && shapeEqual(a.Shape, b.Shape) &&
           addressEqual(a.Address, b.Address) && a.Extra == b.Extra;
}

const char* ObjTypeName(std::uint8_t objType) {
    static const char* const names[] = {"cPolygon", "cLine",      "cPixel",   "cText",
                                        "cBitmap",  "cBezier",    "cEllipse", "cZametka",
                                        "cGroup",   "cBezierFill"};
    // Indexed by the type code, 0 to 9 in this order; any code of 10 or more gives the empty
    // string.
    return objType < 10 ? names[objType] : "";
}

std::int64_t ShapeSize(const TORXMapObjectMem& object) {
    // Uses Count, not Points.size(), so the result follows the stored value: 5 points give 40
    // bytes.
    if (IsPointType(object.ObjType)) return static_cast<std::int64_t>(object.Count) * 8;
    switch (object.ObjType) {
    case cText:
    case cZametka:
    case cGroup:
        return object.Count;
    case cBitmap:
        return 42;
    default:
        return 0;
    }
}

// Recurses through a group's children so that no level keeps an extension.
static void dropExtras(TORXMapObjectMem& o) {
    o.ClearExtra();
    if (auto* kids = o.children())
        for (auto& child : *kids)
            dropExtras(child);
}

TORXMapObjectMem CopyObject(const TORXMapObjectMem& object) {
    TORXMapObjectMem copy(object);
    dropExtras(copy); // children are copies too, made the same way
    return copy;
}

namespace {

// Numbering is depth first with the parent before its children: a group with two plain children
// and nextId 10 gets 10, its children 11 and 12, and nextId ends at 13.
void moveAndRenumber(TORXMapObjectMem& o, std::uint32_t& nextId, float dx, float dy) {
    o.ID = nextId++;
    for (auto& p : o.Points)
        p.X += dx, p.Y += dy;
    if (auto* t = o.text()) t->X += dx, t->Y += dy;
    if (auto* n = o.zametka()) n->X += dx, n->Y += dy;
    if (auto* pic = o.picture())
        for (auto& c : pic->Corners)
            c.X += dx, c.Y += dy;
    // A group's own centre is not moved, only those of the records inside it.
    if (auto* kids = o.children()) {
        for (auto& child : *kids)
            moveAndRenumber(child, nextId, dx, dy);
    } else {
        o.CentreX += dx;
        o.CentreY += dy;
    }
}

} // namespace

TORXMapObjectMem CloneWithNewIds(const TORXMapObjectMem& object, std::uint32_t& nextId, float dx,
                                 float dy) {
    TORXMapObjectMem copy = CopyObject(object);
    moveAndRenumber(copy, nextId, dx, dy);
    return copy;
}

// Example: Quad[0] (10, 20) and Quad[2] (30, 60) give the centre (20, 40).
void InitCentre(TORXMapObjectMem& object) {
    if (const auto* t = object.text()) {
        object.CentreX = t->X;
        object.CentreY = t->Y;
        return;
    }
    const TMapPoint& p1 = object.Quad[0];
    const TMapPoint& p3 = object.Quad[2];
    object.CentreX = p1.X + std::fabs(p1.X - p3.X) / 2;
    object.CentreY = p1.Y + std::fabs(p1.Y - p3.Y) / 2;
}

} // namespace kalvor::map
