// SPDX-License-Identifier: MIT
#pragma once
// Reads one object record (with its address, extension and shape, and a group's children)
// of a map file of any version 1–14, converting it to the current form. Internal to the
// map loader.
#include "mapengine/model/MapBytes.h"
#include "mapengine/model/MapObject.h"
#include "mapengine/model/TextMeasurer.h"

namespace kalvor::map::detail {

// Groups nested deeper than this are taken as damage: a real map has a few levels.
inline constexpr int kMaxGroupDepth = 32;

class TMapObjectReader {
public:
    TMapObjectReader(TByteReader& in, std::int32_t version, const ITextMeasurer& measurer)
        : in_(in), version_(version), measurer_(measurer) {}

    // Reads the next record into `o` (a fresh record); throws TReadError when the file
    // cannot hold it, leaving `o` partly filled. Its quad is computed (versions 4–14) or
    // taken from the file (1–3).
    void ReadInto(TORXMapObjectMem& o, int depth = 0);

private:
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
};

} // namespace kalvor::map::detail
