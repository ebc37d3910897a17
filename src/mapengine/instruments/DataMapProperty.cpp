// SPDX-License-Identifier: MIT
#include "mapengine/instruments/DataMapProperty.h"

#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/instruments/PictureKind.h"

#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/MapObject.h"
#include "mapengine/model/ObjectShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvor::instruments {
namespace {

using map::TORXMapObjectMem;

// Pen.Flags is read as bits: bit 0 marks square ends and bit 1 a border, unless every bit is set.
constexpr std::uint32_t kCustomCaps = 0xFFFFFFFFu; // Pen.Flags of an end style set elsewhere
constexpr std::uint32_t kSquareEnds = 1;
constexpr std::uint32_t kBorder = 2;
constexpr std::size_t kHouseBytes = 12;

// The table's order matches kPenStyleNames, so a style's index here is the list item the frame
// shows.
constexpr std::array<std::uint8_t, 7> kPenStyles = {
    render::psClear, render::psDash,        render::psDashDot, render::psDashDotDot,
    render::psDot,   render::psInsideFrame, render::psSolid};
constexpr std::array<std::uint8_t, 8> kBrushStyles = {
    render::bsSolid, render::bsClear,     render::bsBDiagonal,  render::bsFDiagonal,
    render::bsCross, render::bsDiagCross, render::bsHorizontal, render::bsVertical};

// A style missing from the table gives -1, so the list shows no item for it.
template <std::size_t N> int itemOf(const std::array<std::uint8_t, N>& styles, std::uint8_t s) {
    const auto it = std::find(styles.begin(), styles.end(), s);
    return it == styles.end() ? -1 : static_cast<int>(it - styles.begin());
}

// An index outside the table falls back to the first entry. For example, pen item 7 or -1 gives
// psClear, and brush item 8 gives bsSolid.
template <std::size_t N> std::uint8_t styleOf(const std::array<std::uint8_t, N>& styles, int i) {
    return i >= 0 && i < static_cast<int>(N) ? styles[static_cast<std::size_t>(i)] : styles[0];
}

// The fields a group passes on to its members.
bool passedOn(TPropertyField f) {
    // Locked, Plane and the Text, Picture and Icon pages stay on the group object itself.
    switch (f) {
    case TPropertyField::PenWidth:
    case TPropertyField::PenColor:
    case TPropertyField::PenStyle:
    case TPropertyField::PenCaps:
    case TPropertyField::Border:
    case TPropertyField::BrushColor:
    case TPropertyField::BrushStyle:
    case TPropertyField::Height:
    case TPropertyField::Alpha:
        return true;
    default:
        return false;
    }
}

// This walks depth-first. A nested group is never passed to `f` itself, only its non-group
// descendants, so inner group objects keep their own values.
template <class F> void forMembers(map::TOrxMapList& children, const F& f) {
    for (auto& child : children) {
        if (auto* nested = child.children())
            forMembers(*nested, f);
        else
            f(child);
    }
}

// Keeps at most the first 12 bytes; a shorter string is returned whole.
std::string houseText(const std::string& house) {
    return house.substr(0, std::min(house.size(), kHouseBytes));
}

} // namespace

int PenStyleItem(std::uint8_t style) {
    return itemOf(kPenStyles, style);
}
std::uint8_t PenStyleOfItem(int item) {
    return styleOf(kPenStyles, item);
}
int BrushStyleItem(std::uint8_t style) {
    return itemOf(kBrushStyles, style);
}
std::uint8_t BrushStyleOfItem(int item) {
    return styleOf(kBrushStyles, item);
}

TDataMapProperty::TDataMapProperty(render::TMapView& view) : view_(view) {}

// hasObject_ comes from the last Refresh, so this can be stale until Refresh runs again.
bool TDataMapProperty::Editable() const {
    return hasObject_ && !Values.Locked && view_.Options().mpEdit;
}

int TDataMapProperty::ObjectType() const {
    return hasObject_ ? view_.Editor().Buffer().ObjType : -1;
}

// The journal is armed before the refresh, so the first Apply after the pick records its undo
// entry.
void TDataMapProperty::Picked() {
    view_.Editor().Journal().Armed = true;
    Refresh();
}

void TDataMapProperty::Refresh() {
    map::TMapEditor& editor = view_.Editor();
    hasObject_ = editor.Active();
    // Values is reset first. Without an object the frame shows the defaults, and the pages that do
    // not match the object's type keep their defaults.
    Values = {};
    if (!hasObject_) return;
    const TORXMapObjectMem& b = editor.Buffer();
    TPropertyValues& v = Values;
    v.Locked = b.Locked != 0;
    v.ID = b.ID;
    v.Plane = b.Plane;
    v.Height = b.Height;
    v.Town = editor.BufferTown;
    v.Street = editor.BufferStreet;
    v.House = editor.BufferHouse;
    v.Street2 = editor.BufferStreet2;
    v.House2 = editor.BufferHouse2;
    v.Alpha = b.Alpha;
    v.PenColor = b.Pen.Color;
    v.PenStyle = b.Pen.Style;
    v.PenWidth = b.Pen.Width;
    // For example, Flags 3 gives Square with Border true; Flags 0 gives Standart with Border
    // false; all bits set gives Custom with Border false, even though bit 1 is set.
    v.PenCaps = b.Pen.Flags == kCustomCaps         ? TPenCaps::Custom
                : (b.Pen.Flags & kSquareEnds) != 0 ? TPenCaps::Square
                                                   : TPenCaps::Standart;
    v.Border = b.Pen.Flags != kCustomCaps && (b.Pen.Flags & kBorder) != 0;
    v.BrushColor = b.Brush.Color;
    v.BrushStyle = b.Brush.Style;
    if (const map::TORXMapText* t = b.text()) {
        v.FontIndex = t->FontIndex;
        v.FontSize = t->Size;
        v.Angle = t->Angle;
        v.Text = t->Text;
    }
    if (const map::TORXMapZametka* z = b.zametka()) {
        v.Library = z->Library.str();
        v.Icon = z->Icon.str();
    }
    if (const map::TORXMapPicture* p = b.picture()) {
        v.Transparent = p->Transparent;
        v.TransparentColor = p->TransparentColor;
        // This reports only whether bytes are present, not whether they can be decoded.
        v.HasPicture = !p->Data.empty();
    }
}

// The quad's box is converted to window pixels, floored and ceiled outward, normalized and grown
// by 2. For example, (10.4, 5.6)–(20.2, 9.1) becomes (10, 5)–(21, 10), then (8, 3)–(23, 12).
QRect TDataMapProperty::screenRect(const TORXMapObjectMem& o) const {
    const map::TWorldRect w = map::QuadBounds(o);
    float l = static_cast<float>(w.Left), t = static_cast<float>(w.Top);
    float r = static_cast<float>(w.Right), b = static_cast<float>(w.Bottom);
    view_.View().WorldToScreen(l, t);
    view_.View().WorldToScreen(r, b);
    return QRect(QPoint(static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t))),
                 QPoint(static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(b))))
        .normalized()
        .adjusted(-2, -2, 2, 2);
}

// Writes one field into an object (the members of a group get the passed-on fields this way).
void TDataMapProperty::writeInto(TORXMapObjectMem& o, TPropertyField field) const {
    const TPropertyValues& v = Values;
    // Values are clamped here, not in the frame. Plane 100 is stored as 64, a negative height as
    // 0, alpha 300 as 255, and pen width is kept between 0 and 100000.
    switch (field) {
    case TPropertyField::Locked:
        o.Locked = v.Locked ? 1 : 0;
        break;
    case TPropertyField::Plane:
        o.Plane = std::clamp(v.Plane, -64, 64);
        break;
    case TPropertyField::Height:
        o.Height = static_cast<float>(std::max(0.0, v.Height));
        break;
    case TPropertyField::Alpha:
        o.Alpha = static_cast<std::uint8_t>(std::clamp(v.Alpha, 0, 255));
        break;
    case TPropertyField::PenColor:
        o.Pen.Color = v.PenColor;
        break;
    case TPropertyField::PenStyle:
        o.Pen.Style = v.PenStyle;
        break;
    case TPropertyField::PenWidth:
        o.Pen.Width = static_cast<float>(std::clamp(v.PenWidth, 0.0, 100000.0));
        break;
    case TPropertyField::PenCaps:
        // A custom end style, whether on the object or chosen in Values, leaves Flags untouched.
        // Otherwise only bit 0 changes: Flags 2 set to Square becomes 3.
        if (o.Pen.Flags == kCustomCaps || v.PenCaps == TPenCaps::Custom) break;
        o.Pen.Flags = v.PenCaps == TPenCaps::Square ? (o.Pen.Flags | kSquareEnds)
                                                    : (o.Pen.Flags & ~kSquareEnds);
        break;
    case TPropertyField::Border:
        // Only bit 1 changes, so the end-style bit is kept.
        if (o.Pen.Flags == kCustomCaps) break;
        o.Pen.Flags = v.Border ? (o.Pen.Flags | kBorder) : (o.Pen.Flags & ~kBorder);
        break;
    case TPropertyField::BrushColor:
        o.Brush.Color = v.BrushColor;
        break;
    case TPropertyField::BrushStyle:
        o.Brush.Style = v.BrushStyle;
        break;
    case TPropertyField::Text:
    case TPropertyField::Picture:
    case TPropertyField::Icon:
        break; // the pages' fields are written by Apply itself
    }
}

// Every common field is rewritten from Values whatever `field` names, so Values must hold the
// object's current state (Refresh first). `field` only decides what a group passes on to its
// members.
void TDataMapProperty::Apply(TPropertyField field) {
    if (!hasObject_) return;
    map::TMapEditor& editor = view_.Editor();
    editor.RecordUndo(editor.CurrentIndex(), map::uoChanged); // only while armed
    TORXMapObjectMem& b = editor.Buffer();
    // The old rectangle is taken before any write, so the area the object used to cover is redrawn
    // too.
    const QRect before = screenRect(b);
    for (auto f : {TPropertyField::Locked, TPropertyField::Plane, TPropertyField::Alpha,
                   TPropertyField::PenColor, TPropertyField::PenStyle, TPropertyField::PenCaps,
                   TPropertyField::Border, TPropertyField::PenWidth, TPropertyField::Height,
                   TPropertyField::BrushColor, TPropertyField::BrushStyle})
        writeInto(b, f);
    // Members get only the one changed field, and only when it is one that groups pass on.
    if (auto* children = b.children(); children && passedOn(field))
        forMembers(*children, [&](TORXMapObjectMem& member) { writeInto(member, field); });
    if (const map::TORXMapText* t = b.text()) {
        // The text is edited as a copy and handed to the editor, while the picture below is
        // changed in place through the buffer's pointer.
        map::TORXMapText text = *t;
        // Any font index other than 1 is stored as 0. The angle is clamped, so 3600 becomes 3599
        // and -5 becomes 0.
        text.FontIndex = static_cast<std::uint8_t>(Values.FontIndex == 1 ? 1 : 0);
        text.Size = static_cast<float>(Values.FontSize);
        text.Angle = std::clamp(Values.Angle, 0, 3599);
        text.Text = Values.Text;
        editor.SetText(text);
    }
    if (const map::TORXMapZametka* z = b.zametka()) {
        map::TORXMapZametka note = *z;
        note.Library = Values.Library; // cut to 30 bytes
        note.Icon = Values.Icon;
        editor.SetNote(note);
    }
    if (map::TORXMapPicture* p = b.picture()) {
        p->Transparent = Values.Transparent;
        // Only the low 24 bits are kept: 0x01FFFFFF is stored as 0xFFFFFF.
        p->TransparentColor = Values.TransparentColor & 0xFFFFFF;
    }
    store(before);
}

bool TDataMapProperty::ResetPicture() {
    map::TMapEditor& editor = view_.Editor();
    map::TORXMapPicture* picture = hasObject_ ? editor.Buffer().picture() : nullptr;
    if (!picture || picture->Data.empty()) return false;
    // The size is computed on a copy, so when it fails the picture stays untouched and no undo
    // entry is recorded.
    map::TORXMapPicture reset = *picture;
    if (!map::SetNaturalPictureSize(reset, editor.PictureSizes)) return false;
    editor.RecordUndo(editor.CurrentIndex(), map::uoChanged); // only while armed
    // The undo entry and the old rectangle are taken only after the size is known, and before the
    // corners change.
    const QRect before = screenRect(editor.Buffer());
    *picture = std::move(reset);
    // The corners have moved, so the editor's centre is rebuilt before posting.
    editor.ReinitCentre();
    store(before);
    Refresh();
    return true;
}

const std::vector<std::uint8_t>& TDataMapProperty::PictureBytes() const {
    // A static empty vector keeps the returned reference valid when there is no picture. Otherwise
    // the reference points into the buffer's picture.
    static const std::vector<std::uint8_t> none;
    const map::TORXMapPicture* p = hasObject_ ? view_.Editor().Buffer().picture() : nullptr;
    return p ? p->Data : none;
}

int TDataMapProperty::PictureKind() const {
    const map::TORXMapPicture* p = hasObject_ ? view_.Editor().Buffer().picture() : nullptr;
    return p ? p->Kind : -1;
}

void TDataMapProperty::store(const QRect& before) {
    map::TMapEditor& editor = view_.Editor();
    // Posting comes first, so the new rectangle is measured on the posted buffer.
    editor.PostObject();
    const QRect after = screenRect(editor.Buffer());
    const QRect rects[] = {before, after};
    view_.Renderer().RedrawRects(rects);
    // The renderer redraws both rectangles even without a Repaint handler; the handler only gets
    // their union.
    if (Repaint) Repaint(before | after);
}

Status TDataMapProperty::LoadPicture(const std::vector<std::uint8_t>& bytes) {
    map::TMapEditor& editor = view_.Editor();
    map::TORXMapPicture* picture = hasObject_ ? editor.Buffer().picture() : nullptr;
    if (!picture) return Error{1, "Текущий объект не является растром"};
    const std::optional<std::uint8_t> kind = PictureKindOf(bytes);
    // The kind is checked before the undo entry and any write, so refused bytes leave both the
    // object and the journal unchanged.
    if (!kind) return Error{1, kNotAPicture};
    editor.RecordUndo(editor.CurrentIndex(), map::uoChanged);
    const QRect before = screenRect(editor.Buffer());
    picture->Data = bytes;
    picture->Kind = *kind;
    store(before);
    Refresh();
    return Ok{};
}

void TDataMapProperty::ApplyAddress() {
    if (!hasObject_) return;
    map::TMapEditor& editor = view_.Editor();
    editor.BufferTown = Values.Town;
    editor.BufferStreet = Values.Street;
    // The house texts are cut to 12 bytes before they reach the editor.
    editor.BufferHouse = houseText(Values.House);
    editor.BufferStreet2 = Values.Street2;
    editor.BufferHouse2 = houseText(Values.House2);
    // Locked is never passed on, so this call posts the buffer with the new address and rewrites
    // the common fields from Values without touching members.
    Apply(TPropertyField::Locked);
    TORXMapObjectMem& b = editor.Buffer();
    // Without a ConfirmGroupAddress handler the members are left alone.
    if (auto* children = b.children(); children && ConfirmGroupAddress && ConfirmGroupAddress()) {
        const int current = editor.CurrentIndex();
        const auto& stored = view_.Map().Objects;
        // The address is read from the stored object that the first Apply just posted, so members
        // get the address as coded through the dictionaries. An index out of range counts as no
        // address, and every member's address is cleared.
        const map::TORXMapAddress* coded = current >= 0 && current < static_cast<int>(stored.size())
                                               ? stored[static_cast<std::size_t>(current)].address()
                                               : nullptr;
        const map::TORXMapAddress address = coded ? *coded : map::TORXMapAddress{};
        const bool has = coded != nullptr;
        forMembers(*children, [&](TORXMapObjectMem& member) {
            if (has)
                member.SetAddress(address);
            else
                member.ClearAddress();
        });
        // This second call posts the group again, now with its changed members, and redraws it.
        Apply(TPropertyField::Locked);
    }
    // The refresh shows the texts as they were stored, including the cut houses.
    Refresh();
    if (OnAfterApply) OnAfterApply();
}

} // namespace kalvor::instruments
