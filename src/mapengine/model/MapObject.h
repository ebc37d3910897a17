// SPDX-License-Identifier: MIT
#pragma once
// TORXMapObjectMem: one object of the map, with everything it owns.
//
// Ownership is by value: a record owns its points, its text/note/picture/child list, its
// address and its extension; copying a record copies all of them (a deep copy), moving it
// hands them over. Nothing is shared between two records.
//
// Identity: `ID` is the persistent identity (unique within a map). The position of a record
// in its list (TOrxMapList) is the transient one: every structure that holds indices (the
// spatial index, the selection, found objects, the current object) must be renumbered when
// records are inserted, deleted or reordered.
//
// Count is the size of the shape as stored in map files: points for the point types, bytes
// for texts (length + 22) and notes (length + 75), children for groups; unused for pictures.
// The Set* functions keep it in step with the shape.
#include "mapengine/model/MapTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kalvor::map {

struct TORXMapObjectMem;
using TOrxMapList = std::vector<TORXMapObjectMem>;
struct TObjectShape; // the text, note, picture or child list of a record

struct TORXMapObjectMem {
    std::uint32_t ID = 0;
    std::uint32_t Reserved1 = 0; // carried unchanged
    std::uint8_t Reserved2 = 0;  // carried unchanged
    std::array<TMapPoint, 4>
        Quad{}; // derived by ComputeQuad; corners TL, TR, BR, BL (texts: rotated box)
    float CentreX = 0, CentreY = 0; // local centre: pivot of rotation while editing
    std::int32_t Plane = 0;         // -64 … 64
    std::int32_t Class = 0;
    std::uint8_t Locked = 0;
    std::uint8_t ObjType = cPolygon;
    std::int32_t Count = 0;
    TORXMapPen Pen;
    TORXMapBrush Brush;
    std::uint8_t HasAddress = 0; // Address is followed only when this is exactly 1
    std::uint8_t HasExtra = 0;   // Extra is followed only when this is exactly 1
    float Height = 0;            // world units; 0 = flat
    std::uint8_t Alpha = 255;

    std::vector<TMapPoint> Points;       // the point types: Count points
    std::unique_ptr<TObjectShape> Shape; // cText, cZametka, cBitmap, cGroup
    std::unique_ptr<TORXMapAddress> Address;
    std::vector<std::uint8_t> Extra; // 51 bytes from map files; any size at run time

    TORXMapObjectMem();
    ~TORXMapObjectMem();
    TORXMapObjectMem(const TORXMapObjectMem& other); // deep copy, extension included
    TORXMapObjectMem& operator=(const TORXMapObjectMem& other);
    TORXMapObjectMem(TORXMapObjectMem&&) noexcept;
    TORXMapObjectMem& operator=(TORXMapObjectMem&&) noexcept;

    // The shape, or null when the record holds another kind.
    TORXMapText* text();
    const TORXMapText* text() const;
    TORXMapZametka* zametka();
    const TORXMapZametka* zametka() const;
    TORXMapPicture* picture();
    const TORXMapPicture* picture() const;
    TOrxMapList* children();
    const TOrxMapList* children() const;
    const TORXMapAddress* address() const { return HasAddress == 1 ? Address.get() : nullptr; }
    const std::vector<std::uint8_t>* extra() const { return HasExtra == 1 ? &Extra : nullptr; }

    // Replace the shape (and ObjType, Count) with the one given.
    void SetPoints(std::uint8_t objType, std::vector<TMapPoint> points);
    void SetText(TORXMapText text);
    void SetZametka(TORXMapZametka note);
    void SetPicture(TORXMapPicture picture);
    void SetChildren(TOrxMapList children);
    void SetAddress(const TORXMapAddress& address); // HasAddress := 1
    void ClearAddress();
    void SetExtra(std::vector<std::uint8_t> bytes); // HasExtra := 1
    void ClearExtra();
    // Recomputes Count from the shape (after changing a text or child list in place).
    void SyncCount();

    friend bool operator==(const TORXMapObjectMem& a, const TORXMapObjectMem& b);
};

// Names of the object types as the error log prints them; empty for an unknown type.
const char* ObjTypeName(std::uint8_t objType);

// Byte size of the shape from ObjType and Count: Count × 8 for the point types, Count for
// texts, notes and groups, 42 for a picture (without its picture bytes), 0 for other types.
std::int64_t ShapeSize(const TORXMapObjectMem& object);

// A deep copy without the extension record (HasExtra 0, Extra empty), so that no extension
// is ever shared between two records.
TORXMapObjectMem CopyObject(const TORXMapObjectMem& object);

// A deep copy (as CopyObject) whose ID comes from `nextId` (then incremented; a group's
// children take the following IDs, depth first, after the group's own), moved by (dx, dy):
// anchors of texts and notes, picture corners, every point, and the local centre of every
// record except a group's own. The quad is left as it was; call ComputeQuad.
TORXMapObjectMem CloneWithNewIds(const TORXMapObjectMem& object, std::uint32_t& nextId, float dx,
                                 float dy);

// Sets CentreX/CentreY of a new or converted record: the anchor for a text, else the middle
// of quad corners 1 and 3 (x1 + |x1 − x3| / 2, y1 + |y1 − y3| / 2).
void InitCentre(TORXMapObjectMem& object);

} // namespace kalvor::map
