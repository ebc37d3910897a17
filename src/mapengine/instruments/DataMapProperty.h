// SPDX-License-Identifier: MIT
#pragma once
// TDataMapProperty: the property frame's logic over the map control's edit buffer, without
// widgets. Refresh() copies the current object's fields into Values; Apply(field) writes
// Values back into the object at once: one undo entry of kind "changed" per pick (Picked()
// arms the journal; the first apply after it records), the buffer posted, the strips of the
// old and the new screen rectangle drawn again and the window repainted.
//
// For a group, changes of line width, line colour, pen style, end style, border flag, fill
// colour, fill style, height and opacity are also copied into every descendant that is not a
// group itself. The address ("Применить") is coded through the map's dictionaries; for a
// group the descendants get the group's coded address when ConfirmGroupAddress agrees.
// Texts are CP1251. The view must outlive this object.
#include "mapengine/render/MapView.h"
#include "platform/Result.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kalvor::instruments {

// The end style shown in "PenCaps".
enum class TPenCaps { Custom, Standart, Square };

struct TPropertyValues {
    bool Locked = false;
    std::uint32_t ID = 0;
    int Plane = 0; // -64 … 64
    double Height = 0;
    std::string Town, Street, House, Street2, House2; // houses at most 12 bytes
    int Alpha = 255;
    render::TColor PenColor = 0;
    std::uint8_t PenStyle = 0;
    double PenWidth = 0;
    TPenCaps PenCaps = TPenCaps::Standart;
    bool Border = false;
    render::TColor BrushColor = 0;
    std::uint8_t BrushStyle = 0;
    // The text page (cText).
    int FontIndex = 0;
    double FontSize = 10;
    int Angle = 0; // tenths of a degree, 0 … 3599
    std::string Text;
    // The icon page (cZametka): the note's icon library and icon, 30 bytes at most each.
    std::string Library, Icon;
    // The picture page (cBitmap).
    bool Transparent = false;
    render::TColor TransparentColor = 0xFFFFFF;
    bool HasPicture = false; // the object holds picture bytes
};

// What a change touched (groups pass only these on to their members).
enum class TPropertyField {
    Locked,
    Plane,
    Height,
    Alpha,
    PenColor,
    PenStyle,
    PenWidth,
    PenCaps,
    Border,
    BrushColor,
    BrushStyle,
    Text,    // font, size, angle or text of a cText
    Picture, // transparent flag or colour of a cBitmap
    Icon,    // library or icon of a cZametka
};

// Items of the frame's lists, in their order; the index of an item is what the list shows.
inline constexpr const char* kPenStyleNames[] = {
    "psClear", "psDash", "psDashDot", "psDashDotDot", "psDot", "psInsideFrame", "psSolid"};
inline constexpr const char* kBrushStyleNames[] = {"bsSolid",      "bsClear",   "bsBDiagonal",
                                                   "bsFDiagonal",  "bsCross",   "bsDiagCross",
                                                   "bsHorizontal", "bsVertical"};
int PenStyleItem(std::uint8_t style); // the list item showing a stored style
std::uint8_t PenStyleOfItem(int item);
int BrushStyleItem(std::uint8_t style);
std::uint8_t BrushStyleOfItem(int item);

class TDataMapProperty {
public:
    explicit TDataMapProperty(render::TMapView& view);

    TPropertyValues Values;
    // True when the buffer holds an object (after Refresh).
    bool HasObject() const { return hasObject_; }
    // Every control but "Locked" is enabled only for an unlocked object with editing on.
    bool Editable() const;
    // The object's type (map::cText …), or -1 without an object.
    int ObjectType() const;

    // A click picked the object now in the buffer: the next change records one undo entry.
    void Picked();
    void Refresh();
    void Apply(TPropertyField field);
    // Codes Values' address into the object. For a group, asks ConfirmGroupAddress and on
    // agreement gives every non-group descendant the group's coded address (or none).
    void ApplyAddress();

    // Gives the current picture object the bytes of a picture file; its kind comes from the
    // content ("BM": 0, BMP; FF D8 FF: 1, JPEG), whatever the file was called. Error code 1,
    // the object left unchanged: no picture object, or bytes of neither kind.
    Status LoadPicture(const std::vector<std::uint8_t>& bytes);
    // "Убрать трансформации растра": the picture's corners rebuilt from corner 1 and its natural
    // size (MapEditor's SetNaturalPictureSize), the object posted and redrawn. False (nothing
    // changes) without a stored picture or when its size cannot be read.
    bool ResetPicture();
    // The current picture object's stored bytes (empty without one) and its kind.
    const std::vector<std::uint8_t>& PictureBytes() const;
    int PictureKind() const;

    // Asked before a group's members get its address; true to go on.
    std::function<bool()> ConfirmGroupAddress;
    // The window shows a changed part again (window pixels).
    std::function<void(const QRect& rect)> Repaint;
    // After an address was applied.
    std::function<void()> OnAfterApply;

private:
    QRect screenRect(const map::TORXMapObjectMem& o) const;
    void writeInto(map::TORXMapObjectMem& o, TPropertyField field) const;
    void store(const QRect& before);

    render::TMapView& view_;
    bool hasObject_ = false;
};

} // namespace kalvor::instruments
