// SPDX-License-Identifier: MIT
#pragma once
// Reads one object record (with its address, extension and shape, and a group's children)
// of a map file of any version 1–14, converting it to the current form. Internal to the
// map loader.
//
// An object's frame is the run of bytes it takes. It follows from fields that must be in
// range: the fixed record, the address and extension flags, a point count (Count × 8), a
// text block (Count >= 22) or note block (Count >= 75), a picture size (header + N, N >= 0),
// a group's children (each framed itself, at most kMaxGroupDepth levels), all within the
// bytes left in the file. Damage inside a sound frame costs that object only: the reader
// goes on after the frame.
#include "mapengine/model/MapBytes.h"
#include "mapengine/model/MapObject.h"
#include "mapengine/model/TextMeasurer.h"

#include <optional>
#include <string>

namespace kalvor::map::detail {

// Groups nested deeper than this are taken as damage: a real map has a few levels.
inline constexpr int kMaxGroupDepth = 32;

class TMapObjectReader {
public:
    TMapObjectReader(TByteReader& in, std::int32_t version, const ITextMeasurer& measurer)
        : in_(in), version_(version), measurer_(measurer) {}

    // Reads the next top-level object into `o` (a fresh record). Its quad is computed
    // (versions 4–14) or taken from the file (1–3). Returns nothing for a sound object.
    // When the frame is sound but something inside it is not (a short string whose length
    // byte is above its field, a text or note length beyond its block), returns what was
    // wrong: the reader then stands after the frame and `o`, partly filled, must be dropped.
    // Throws TReadError when the frame cannot be made out; the position is then of no use.
    std::optional<std::string> ReadObject(TORXMapObjectMem& o);

private:
    void readInto(TORXMapObjectMem& o, int depth);
    // Notes the first damage inside the current frame.
    void damaged(const std::string& what);
    // A short string SS[n]; an empty view (and the object marked damaged) when its length
    // byte is above n.
    std::string_view shortString(std::size_t n, const char* field);
    void readFixed(TORXMapObjectMem& o);
    void readFixed14(TORXMapObjectMem& o);
    void readAddress(TORXMapObjectMem& o);
    void readShape(TORXMapObjectMem& o, int depth);
    void readText(TORXMapObjectMem& o);
    void readNote(TORXMapObjectMem& o);
    void readPicture(TORXMapObjectMem& o);

    TByteReader& in_;
    std::int32_t version_;
    const ITextMeasurer& measurer_;
    std::optional<std::string> damage_; // the first damage inside the current object's frame
};

} // namespace kalvor::map::detail
