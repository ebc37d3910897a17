// SPDX-License-Identifier: MIT
#pragma once
// Point operations and shape accessors on one object record (the edit buffer or any other).
// World units throughout. `mpLocked` is the options' switch: while it is set, a record whose
// Locked is 1 refuses shape changes. Every function returns whether it changed (or read)
// anything; a refused call changes nothing. Count follows the shape.
#include "mapengine/edit/EditServices.h"
#include "mapengine/model/MapObject.h"

namespace kalvor::map {

// True when `mpLocked` is set and the record is locked.
inline bool LockedOut(const TORXMapObjectMem& o, bool mpLocked) {
    return mpLocked && o.Locked == 1;
}

// Point i: the i-th point of the point types, the anchor of a text (i = 0 only). Pictures,
// notes and groups have none. False (x, y untouched) when there is no such point.
bool GetPoint(const TORXMapObjectMem& o, int i, float& x, float& y);
// Sets point i; an index past the end appends one point; a record of a point type without
// points gets the one point whatever i is; a text takes point 0 as its anchor. Refused for
// groups, notes, pictures and locked records.
bool SetPoint(TORXMapObjectMem& o, int i, float x, float y, bool mpLocked);
// Inserts a point before point i (0 ≤ i ≤ Count). Point types only; refused as SetPoint.
bool InsertPoint(TORXMapObjectMem& o, int i, float x, float y, bool mpLocked);
// Removes point i (0 ≤ i < Count). Point types only; refused as SetPoint.
bool DeletePoint(TORXMapObjectMem& o, int i, bool mpLocked);

// The text of a cText with a shape.
bool GetText(const TORXMapObjectMem& o, TORXMapText& text);
// Replaces the text of a cText (Count = length + 22); refused while locked.
bool SetText(TORXMapObjectMem& o, const TORXMapText& text, bool mpLocked);
// The note of a cZametka with a shape.
bool GetNote(const TORXMapObjectMem& o, TORXMapZametka& note);
// Replaces the note of a cZametka (Count = length + 75; library and icon cut to 30 bytes);
// refused while locked.
bool SetNote(TORXMapObjectMem& o, const TORXMapZametka& note, bool mpLocked);
// A copy of the picture of a record that has one.
bool GetPicture(const TORXMapObjectMem& o, TORXMapPicture& picture);
// Gives the record this picture (Count = 42); no lock check.
void SetPicture(TORXMapObjectMem& o, TORXMapPicture picture);

// Sets corners 2, 3 and 4 from corner 1 and the picture's natural size: a BMP by its size
// and resolution (pixels per metre, 0 = one pixel per world unit; a top-down bitmap counts
// its height as positive), a JPEG by its pixel size from `sizes`. A damaged BMP header (no
// "BM", shorter than its headers, an information header under 40 bytes, no width or
// height), an unknown JPEG or any other kind changes nothing (false).
bool SetNaturalPictureSize(TORXMapPicture& picture, const IPictureSizes* sizes);

} // namespace kalvor::map
