// SPDX-License-Identifier: MIT
#include "mapengine/model/MapObjectReader.h"

#include "mapengine/model/ObjectShape.h"
#include "mapengine/model/Quad.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace kalvor::map::detail {
namespace {

// Size of the fixed part of a record: the smallest a child record can take.
std::int64_t fixedSize(std::int32_t v) {
    // Versions 1–3 take 70 bytes, 4–7 take 83 (with the 32-byte stored quad), 8–10 take 51, 11
    // takes 55, and 12 onwards take 56. readFixed checks this much before its first field, and
    // readShape multiplies it by a group's child count to bound the list before reading it.
    if (v <= 3) return 70;
    if (v <= 7) return 83;
    if (v <= 10) return 51;
    if (v == 11) return 55;
    return 56;
}

std::string trimBlanks(std::string s) {
    // Any byte at or below the space character, as unsigned, counts as blank; a string of blanks
    // alone becomes empty.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    auto b = std::find_if_not(s.begin(), s.end(), blank);
    auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return b < e ? std::string(b, e) : std::string();
}

} // namespace

// Returns the first damage found in the record or in any of its children, and null for a sound
// record. A TReadError thrown while reading is not caught here and reaches the caller.
std::optional<std::string> TMapObjectReader::ReadObject(TORXMapObjectMem& o) {
    damage_.reset();
    readInto(o, 0);
    return std::exchange(damage_, std::nullopt);
}

void TMapObjectReader::damaged(const std::string& what) {
    // Only the first problem is kept, so the message names the earliest damage in the record.
    if (!damage_) damage_ = what;
}

std::string_view TMapObjectReader::shortString(std::size_t n, const char* field) {
    const auto s = in_.SSView(n);
    // When the stream yields no value, the record is marked damaged and the field reads as empty;
    // reading carries on with the next field.
    if (!s) damaged(std::string(field) + " longer than its field of " + std::to_string(n));
    return s.value_or(std::string_view());
}

void TMapObjectReader::readInto(TORXMapObjectMem& o, int depth) {
    // Versions 13 and 14 share the 56-byte layout that readFixed14 reads in one go. After it come
    // the address, the extension and the shape, in that order.
    if (version_ >= 13)
        readFixed14(o);
    else
        readFixed(o);
    if (o.HasAddress == 1) readAddress(o);
    if (o.HasExtra == 1) {
        // The extension is always kExtraSize bytes in the file, however large it may grow at run
        // time.
        o.Extra.resize(kExtraSize);
        in_.Bytes(o.Extra.data(), static_cast<std::int64_t>(kExtraSize));
    }
    readShape(o, depth);
    if (damage_) return; // dropped: not worth a quad
    // Versions 1–3 store the quad itself, so it is kept and only the centre is derived; for a text
    // the centre is the first corner.
    if (version_ >= 4) {
        ComputeQuad(o, measurer_);
    } else if (o.ObjType == cText) {
        o.CentreX = o.Quad[0].X, o.CentreY = o.Quad[0].Y;
    } else {
        InitCentre(o);
    }
}

// The current 56-byte record in one read: the common case, kept quick.
void TMapObjectReader::readFixed14(TORXMapObjectMem& o) {
    // The offsets follow the same field order as readFixed for version 13, and the plane is
    // clamped in the same way.
    std::uint8_t r[56];
    in_.Bytes(r, 56);
    auto at = [&r](auto& field, std::size_t offset) {
        std::memcpy(&field, r + offset, sizeof field);
    };
    at(o.ID, 0);
    at(o.Reserved1, 4);
    o.Reserved2 = r[8];
    at(o.CentreX, 9);
    at(o.CentreY, 13);
    std::int32_t plane;
    at(plane, 17);
    o.Plane = std::clamp(plane, -64, 64);
    at(o.Class, 21);
    o.Locked = r[25];
    o.ObjType = r[26];
    at(o.Count, 27);
    o.Alpha = r[31];
    at(o.Pen.Color, 32);
    o.Pen.Style = r[36];
    at(o.Pen.Width, 37);
    at(o.Pen.Flags, 41);
    at(o.Brush.Color, 45);
    o.Brush.Style = r[49];
    o.HasAddress = r[50];
    o.HasExtra = r[51];
    at(o.Height, 52);
}

void TMapObjectReader::readFixed(TORXMapObjectMem& o) {
    in_.Require(fixedSize(version_), "an object record");
    o.ID = in_.U32();
    if (version_ <= 3) {
        // These versions have no Reserved1 field, so it is set to all ones.
        o.Reserved1 = 0xFFFFFFFFu;
        o.Reserved2 = 0;
        for (auto& p : o.Quad)
            p = in_.Point();
    } else {
        o.Reserved1 = in_.U32();
        o.Reserved2 = in_.U8();
        if (version_ <= 7) in_.Skip(32); // a stored quad, recomputed instead
        o.CentreX = in_.F32();
        o.CentreY = in_.F32();
    }
    // Plane indexes one of 129 plane lists: a value outside -64 … 64 is brought to the limit.
    o.Plane = std::clamp(in_.I32(), -64, 64);
    o.Class = in_.I32();
    o.Locked = in_.U8();
    o.ObjType = in_.U8();
    o.Count = in_.I32();
    if (version_ >= 12) o.Alpha = in_.U8();
    o.Pen.Color = in_.U32();
    o.Pen.Style = in_.U8();
    // Before version 13 the width is stored as an integer and converted to float.
    o.Pen.Width = version_ >= 13 ? in_.F32() : static_cast<float>(in_.I32());
    o.Pen.Flags = in_.U32();
    o.Brush.Color = in_.U32();
    o.Brush.Style = in_.U8();
    o.HasAddress = in_.U8();
    o.HasExtra = in_.U8();
    if (version_ >= 11) o.Height = in_.F32();
}

void TMapObjectReader::readAddress(TORXMapObjectMem& o) {
    TORXMapAddress a;
    // Before version 9 there is no town code and it keeps its default. The house number field is
    // 4, 6 or 12 bytes wide depending on the version.
    if (version_ >= 9) a.TownCode = in_.I16();
    a.StreetCode = in_.I16();
    const std::size_t houseSize = version_ <= 3 ? 4 : version_ <= 13 ? 6 : 12;
    a.House.assign(shortString(houseSize, "a house number"));
    if (version_ >= 7) {
        a.Street2Code = in_.I16();
        a.House2.assign(shortString(houseSize, "a second house number"));
    }
    o.SetAddress(a);
}

void TMapObjectReader::readShape(TORXMapObjectMem& o, int depth) {
    if (IsPointType(o.ObjType)) {
        if (o.Count < 0) throw TReadError("a negative point count");
        // The byte count is checked before the vector is sized, so a damaged Count cannot size the
        // vector beyond what the stream holds.
        in_.Require(static_cast<std::int64_t>(o.Count) * 8, "a point list");
        static_assert(sizeof(TMapPoint) == 8);
        auto& points = o.Points;
        points.resize(static_cast<std::size_t>(o.Count));
        in_.Bytes(points.data(), static_cast<std::int64_t>(o.Count) * 8);
        // An older ellipse stored as two opposite corners becomes four: a (0, 0) and b (4, 2) give
        // (0, 0), (4, 0), (4, 2), (0, 2), and Count becomes 4.
        if (o.ObjType == cEllipse && version_ <= 11 && points.size() == 2) {
            TMapPoint a = points[0], b = points[1];
            points = {a, {b.X, a.Y}, b, {a.X, b.Y}};
        }
        o.Count = static_cast<std::int32_t>(points.size());
        return;
    }
    switch (o.ObjType) {
    case cText:
        readText(o);
        break;
    case cZametka:
        readNote(o);
        break;
    case cBitmap:
        readPicture(o);
        break;
    case cGroup: {
        TOrxMapList children;
        // Groups before version 4 carry no children, so they get an empty list. With version 14,
        // three children need at least 168 bytes.
        if (version_ >= 4) {
            if (depth + 1 > kMaxGroupDepth) throw TReadError("groups nested too deeply");
            if (o.Count < 0) throw TReadError("a negative child count");
            in_.Require(static_cast<std::int64_t>(o.Count) * fixedSize(version_),
                        "a group's children");
            children.reserve(static_cast<std::size_t>(o.Count));
            // A child's damage is recorded in the shared damage state, so the whole top-level
            // record counts as damaged.
            for (std::int32_t i = 0; i < o.Count; ++i)
                readInto(children.emplace_back(), depth + 1);
        }
        o.SetChildren(std::move(children));
        break;
    }
    default:
        break; // an unknown type has no shape
    }
}

void TMapObjectReader::readText(TORXMapObjectMem& o) {
    TORXMapText t;
    // Older texts have a fixed 70-byte field. Angles from version 5 and earlier are multiplied by
    // 10, and the text is trimmed except in versions 5 and 6.
    if (version_ <= 7) {
        t.X = in_.F32();
        t.Y = in_.F32();
        t.Angle = in_.I32();
        t.FontIndex = in_.U8();
        t.Size = static_cast<float>(in_.I32());
        t.Text = shortString(70, "a text");
        if (version_ <= 5) t.Angle *= 10;
        if (version_ != 5 && version_ != 6) t.Text = trimBlanks(std::move(t.Text));
    } else {
        // Count covers 21 bytes of fields, the text, and one spare byte: with Count 32 and len 10,
        // 1 byte is skipped after the text. A bad length skips the rest of the record and leaves
        // no shape set.
        if (o.Count < 22) throw TReadError("a text record shorter than its fields");
        in_.Require(o.Count, "a text record");
        t.X = in_.F32();
        t.Y = in_.F32();
        t.Angle = in_.I32();
        t.FontIndex = in_.U8();
        t.Size = version_ >= 13 ? in_.F32() : static_cast<float>(in_.I32());
        std::int32_t len = in_.I32();
        if (len < 0 || len > o.Count - 22) {
            damaged("a text length beyond its record");
            in_.Skip(o.Count - 21);
            return;
        }
        t.Text.resize(static_cast<std::size_t>(len));
        in_.Bytes(t.Text.data(), len);
        in_.Skip(o.Count - 21 - len); // the spare byte (and anything the record holds past it)
    }
    o.SetText(std::move(t));
}

void TMapObjectReader::readNote(TORXMapObjectMem& o) {
    TORXMapZametka n;
    // Version 4 and earlier store a numeric icon; it becomes the icon name, with the library
    // "DEFAULT".
    if (version_ <= 4) {
        n.X = in_.F32();
        n.Y = in_.F32();
        std::int32_t icon = in_.I32();
        in_.Skip(4);
        n.Library = "DEFAULT";
        n.Icon = std::to_string(icon);
        n.Text = shortString(255, "a note text");
    } else if (version_ <= 7) {
        n.X = in_.F32();
        n.Y = in_.F32();
        n.Library = shortString(30, "an icon library name");
        n.Icon = shortString(30, "an icon name");
        in_.Skip(4);
        n.Text = shortString(255, "a note text");
    } else {
        // The fields before the text take 74 bytes, as the skips assume, so Count 80 with len 5
        // leaves 1 byte to skip.
        if (o.Count < 75) throw TReadError("a note record shorter than its fields");
        in_.Require(o.Count, "a note record");
        n.X = in_.F32();
        n.Y = in_.F32();
        n.Library = shortString(30, "an icon library name");
        n.Icon = shortString(30, "an icon name");
        std::int32_t len = in_.I32();
        if (len < 0 || len > o.Count - 75) {
            damaged("a note length beyond its record");
            in_.Skip(o.Count - 74);
            return;
        }
        n.Text.resize(static_cast<std::size_t>(len));
        in_.Bytes(n.Text.data(), len);
        in_.Skip(o.Count - 74 - len);
    }
    o.SetZametka(std::move(n));
}

void TMapObjectReader::readPicture(TORXMapObjectMem& o) {
    TORXMapPicture p;
    for (auto& c : p.Corners)
        c = in_.Point();
    p.Kind = in_.U8();
    if (version_ >= 13) {
        p.Transparent = in_.U8() != 0;
        p.TransparentColor = in_.U32();
    } else {
        p.Transparent = false;
        p.TransparentColor = 0xFFFFFF;
    }
    // The size is checked against the stream before the buffer is sized. Count is saved and
    // restored around SetPicture so that the value read stays on the record.
    std::int32_t size = in_.I32();
    in_.Require(size, "a picture");
    p.Data.resize(static_cast<std::size_t>(size));
    in_.Bytes(p.Data.data(), size);
    std::int32_t count = o.Count; // not used by pictures; carried as read
    o.SetPicture(std::move(p));
    o.Count = count;
}

} // namespace kalvor::map::detail
