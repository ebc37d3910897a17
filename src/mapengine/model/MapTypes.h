// SPDX-License-Identifier: MIT
#pragma once
// The small value types of a map object: points, pen, brush, coded address and the shape
// records of texts, notes and pictures.
//
// World coordinates are single-precision floats in world units, X to the right and Y
// downward (so "top" is the smaller Y); one world unit is Mashtab / 1000 metres.
// All text is CP1251 bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::map {

struct TMapPoint {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TMapPoint&, const TMapPoint&) = default;
};

// Object types (ObjType); any other value is an object with an empty shape.
enum TObjType : std::uint8_t {
    cPolygon = 0,
    cLine = 1,
    cPixel = 2,
    cText = 3,
    cBitmap = 4,
    cBezier = 5,
    cEllipse = 6,
    cZametka = 7,
    cGroup = 8,
    cBezierFill = 9,
};

// True for the types whose shape is Count points.
constexpr bool IsPointType(std::uint8_t objType) {
    return objType == cPolygon || objType == cLine || objType == cPixel || objType == cBezier ||
           objType == cEllipse || objType == cBezierFill;
}

// A short string SS[N]: at most N CP1251 bytes; longer text is cut at N bytes.
template <std::size_t N> class TShortString {
public:
    TShortString() = default;
    TShortString(std::string_view text) { assign(text); }   // NOLINT: converts like a string
    TShortString(const std::string& text) { assign(text); } // NOLINT
    TShortString(const char* text) { assign(text); }        // NOLINT
    void assign(std::string_view text) {
        len_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.data(), len_, data_.data());
    }
    std::string_view view() const { return {data_.data(), len_}; }
    std::string str() const { return std::string(view()); }
    bool empty() const { return len_ == 0; }
    std::size_t size() const { return len_; }
    static constexpr std::size_t capacity() { return N; }
    friend bool operator==(const TShortString& a, const TShortString& b) {
        return a.view() == b.view();
    }

private:
    std::uint8_t len_ = 0;
    std::array<char, N> data_{};
};

// Outline. Style: 0 psSolid, 1 psDash, 2 psDot, 3 psDashDot, 4 psDashDotDot, 5 psClear,
// 6 psInsideFrame. Flags: bit 0 square line ends (else round), bit 1 border (two passes);
// 0xFFFFFFFF stands for the "Custom" end style.
struct TORXMapPen {
    std::uint32_t Color = 0; // TColor, 0x00BBGGRR
    std::uint8_t Style = 0;
    float Width = 0; // world units
    std::uint32_t Flags = 0;
    friend bool operator==(const TORXMapPen&, const TORXMapPen&) = default;
};

// Fill. Style: 0 bsSolid, 1 bsClear, 2 bsHorizontal, 3 bsVertical, 4 bsFDiagonal,
// 5 bsBDiagonal, 6 bsCross, 7 bsDiagCross.
struct TORXMapBrush {
    std::uint32_t Color = 0xFFFFFF;
    std::uint8_t Style = 0;
    friend bool operator==(const TORXMapBrush&, const TORXMapBrush&) = default;
};

// A coded postal address: codes point into the map's town and street dictionaries; a
// negative code is "none". The second street and house are a corner building's second
// address.
struct TORXMapAddress {
    std::int16_t TownCode = -1;
    std::int16_t StreetCode = -1;
    TShortString<12> House;
    std::int16_t Street2Code = -1;
    TShortString<12> House2;
    friend bool operator==(const TORXMapAddress&, const TORXMapAddress&) = default;
};

// The five resolved strings of a coded address.
struct TAdres {
    std::string Town, Street, House, Street2, House2;
    friend bool operator==(const TAdres&, const TAdres&) = default;
};

// Shape of a cText: the top-left anchor of the text box, the angle in tenths of a degree
// counter-clockwise on screen, the font (1 = FontSystem1, else FontSystem) and the font size
// in world units. Stored in files as Count = length + 22 bytes.
struct TORXMapText {
    float X = 0, Y = 0;
    std::int32_t Angle = 0;
    std::uint8_t FontIndex = 0;
    float Size = 10;
    std::string Text;
    friend bool operator==(const TORXMapText&, const TORXMapText&) = default;
};

// Shape of a cZametka (map note): the icon's centre, the icon library and icon name (30
// bytes at most each) and the note's text. Stored as Count = length + 75 bytes.
struct TORXMapZametka {
    float X = 0, Y = 0;
    TShortString<30> Library;
    TShortString<30> Icon;
    std::string Text;
    friend bool operator==(const TORXMapZametka&, const TORXMapZametka&) = default;
};

// Shape of a cBitmap: the picture's parallelogram (top-left, top-right, bottom-right,
// bottom-left of the image), the encoding (0 BMP, 1 JPEG), the transparent colour and the
// complete encoded picture file.
struct TORXMapPicture {
    std::array<TMapPoint, 4> Corners{};
    std::uint8_t Kind = 0;
    bool Transparent = false;
    std::uint32_t TransparentColor = 0xFFFFFF;
    std::vector<std::uint8_t> Data;
    friend bool operator==(const TORXMapPicture&, const TORXMapPicture&) = default;
};

// Size of the extension record in map files.
inline constexpr std::size_t kExtraSize = 51;

} // namespace kalvor::map
