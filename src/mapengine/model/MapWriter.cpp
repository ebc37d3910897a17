// SPDX-License-Identifier: MIT
// Writing a map as a version-14 file.
#include "mapengine/model/MapBytes.h"
#include "mapengine/model/MapData.h"

#include <cstring>

namespace kalvor::map {
namespace {

using detail::TByteWriter;

// Writes the header fields in file order. The version written is always kCurrentMapVersion,
// whatever the loaded header held, and the object count comes from Objects.size().
void writeHeader(TByteWriter& out, const TMapData& map) {
    const TMapHeader& h = map.Header;
    out.SS(h.HeaderText, 40);
    out.I32(kCurrentMapVersion);
    out.SS(h.NameMap, 255);
    out.SS(h.CreatedBy, 255);
    out.I32(h.Reserved557);
    out.U8(h.Reserved561);
    out.I32(h.Mashtab);
    out.F64(h.Date);
    out.I32(static_cast<std::int32_t>(map.Objects.size()));
    out.I32(h.NextID);
    out.F64(h.Scale);
    out.F32(h.XWind);
    out.F32(h.YWind);
    // The dictionaries follow only when there are objects (SaveToStream), and the counts say
    // how many entries follow.
    const bool dictionaries = !map.Objects.empty();
    // With no objects, both counts are written as 0 while the NextCode values are still kept;
    // SaveToStream then writes no dictionary entries, so counts and entries agree.
    out.I32(dictionaries ? static_cast<std::int32_t>(map.Streets.Size()) : 0);
    out.I32(map.Streets.NextCode);
    out.I32(dictionaries ? static_cast<std::int32_t>(map.Towns.Size()) : 0);
    out.I32(map.Towns.NextCode);
    out.U8(h.Reserved614);
}

// Count is taken from the shape actually held rather than from o.Count. Point types give the point
// count, a text gives length + 22 and a note gives length + 75. A group gives its child count, and
// other types keep o.Count. For example, a text "abc" gives 25.
void writeObject(TByteWriter& out, const TORXMapObjectMem& o) {
    // A record whose shape does not match its type is written with an empty shape of its
    // type, so that the file stays readable.
    static const TORXMapText noText;
    static const TORXMapZametka noNote;
    static const TORXMapPicture noPicture;
    static const TOrxMapList noChildren;
    // Each pointer is non-null only for its own type. The static empty shapes stand in when Shape
    // holds another alternative or nothing, so the bytes still match the Count above.
    const TORXMapText* text = o.ObjType == cText ? (o.text() ? o.text() : &noText) : nullptr;
    const TORXMapZametka* note =
        o.ObjType == cZametka ? (o.zametka() ? o.zametka() : &noNote) : nullptr;
    const TORXMapPicture* picture =
        o.ObjType == cBitmap ? (o.picture() ? o.picture() : &noPicture) : nullptr;
    const TOrxMapList* children =
        o.ObjType == cGroup ? (o.children() ? o.children() : &noChildren) : nullptr;
    std::int32_t count = o.Count;
    if (IsPointType(o.ObjType))
        count = static_cast<std::int32_t>(o.Points.size());
    else if (text)
        count = static_cast<std::int32_t>(text->Text.size()) + 22;
    else if (note)
        count = static_cast<std::int32_t>(note->Text.size()) + 75;
    else if (children)
        count = static_cast<std::int32_t>(children->size());
    // Whether address bytes follow is decided by the presence of an address record, not by the
    // HasAddress flag.
    const TORXMapAddress* address = o.address();
    const bool hasAddress = address != nullptr;
    const bool hasExtra = o.HasExtra == 1;

    out.U32(o.ID);
    out.U32(o.Reserved1);
    out.U8(o.Reserved2);
    out.F32(o.CentreX);
    out.F32(o.CentreY);
    out.I32(o.Plane);
    out.I32(o.Class);
    out.U8(o.Locked);
    out.U8(o.ObjType);
    out.I32(count);
    out.U8(o.Alpha);
    out.U32(o.Pen.Color);
    out.U8(o.Pen.Style);
    out.F32(o.Pen.Width);
    out.U32(o.Pen.Flags);
    out.U32(o.Brush.Color);
    out.U8(o.Brush.Style);
    // Writes 1 when an address record exists. A flag of 1 without a record becomes 0, so the
    // reader expects no address bytes. Any other flag value is written unchanged.
    out.U8(hasAddress ? 1 : (o.HasAddress == 1 ? 0 : o.HasAddress));
    out.U8(o.HasExtra);
    out.F32(o.Height);

    if (address) {
        const TORXMapAddress& a = *address;
        out.I16(a.TownCode);
        out.I16(a.StreetCode);
        out.SS(a.House.view(), 12);
        out.I16(a.Street2Code);
        out.SS(a.House2.view(), 12);
    }
    if (hasExtra) {
        // The file holds exactly 51 bytes; a run-time record of another size is cut or padded.
        std::uint8_t extra[kExtraSize] = {};
        // Copies at most 51 bytes and leaves the rest zero; a 40-byte Extra gets 11 zero bytes of
        // padding.
        std::memcpy(extra, o.Extra.data(), std::min(o.Extra.size(), kExtraSize));
        out.Bytes(extra, kExtraSize);
    }
    if (IsPointType(o.ObjType)) {
        // The points go out as their in-memory bytes, X then Y, 8 bytes per point, which is the
        // Count × 8 frame.
        out.Bytes(o.Points.data(), o.Points.size() * sizeof(TMapPoint));
    } else if (text) {
        out.F32(text->X);
        out.F32(text->Y);
        out.I32(text->Angle);
        out.U8(text->FontIndex);
        out.F32(text->Size);
        // The 22 in Count is 4+4 (X, Y) + 4 (Angle) + 1 (font) + 4 (Size) + 4 (length) + 1
        // (trailing zero); the same sum with two 31-byte short strings gives the note's 75.
        out.I32(static_cast<std::int32_t>(text->Text.size()));
        out.Bytes(text->Text.data(), text->Text.size());
        out.U8(0);
    } else if (note) {
        out.F32(note->X);
        out.F32(note->Y);
        out.SS(note->Library.view(), 30);
        out.SS(note->Icon.view(), 30);
        out.I32(static_cast<std::int32_t>(note->Text.size()));
        out.Bytes(note->Text.data(), note->Text.size());
        out.U8(0);
    } else if (const TORXMapPicture* pic = picture) {
        // A picture's Count stays o.Count, since no branch above derives it.
        for (const auto& c : pic->Corners)
            out.Point(c);
        out.U8(pic->Kind);
        out.U8(pic->Transparent ? 1 : 0);
        out.U32(pic->TransparentColor);
        out.I32(static_cast<std::int32_t>(pic->Data.size()));
        out.Bytes(pic->Data.data(), pic->Data.size());
    } else if (children) {
        // Each child is written as a complete record of its own, recursively; the group's Count is
        // the number of children.
        for (const auto& child : *children)
            writeObject(out, child);
    }
}

} // namespace

// Writes the header, then, only when there are objects, the streets, then the towns, then the
// objects, in the order the header counts were written. Write failures show only through Flush.
Status TMapData::SaveToStream(TStream& stream) const {
    TByteWriter out(stream);
    writeHeader(out, *this);
    if (!Objects.empty()) {
        for (const auto& e : Streets.Entries()) {
            out.I16(e.Code);
            out.SS(e.Name, 40);
        }
        for (const auto& e : Towns.Entries()) {
            out.I16(e.Code);
            out.SS(e.Name, 40);
        }
        for (const auto& o : Objects)
            writeObject(out, o);
    }
    if (!out.Flush()) return Error{1, "the map could not be written completely"};
    return Ok{};
}

} // namespace kalvor::map
