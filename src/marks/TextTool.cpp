// SPDX-License-Identifier: MIT
#include "marks/TextTool.h"

#include "mapengine/edit/ShapeEdit.h"

namespace kalvor::marks {

TTextSession::TTextSession(TTextTool& tool, bool existing)
    : tool_(tool), existing_(existing), initial_(tool.view_.Editor().BufferText) {}

std::vector<std::string> TTextSession::Faces() const {
    const map::tOrxMapOptions& o = tool_.view_.Options();
    return {o.FontSystem, o.FontSystem1};
}

void TTextSession::Change(std::int32_t angle, std::uint8_t fontIndex, float size,
                          const std::string& text) {
    map::TMapEditor& editor = tool_.view_.Editor();
    const bool locked = map::LockedOut(editor.Buffer(), tool_.view_.Options().mpLocked);
    // An existing label is recorded as it was before its first change.
    if (existing_ && !locked) editor.RecordUndo(editor.CurrentIndex(), map::uoChanged);
    map::TORXMapText t = editor.BufferText;
    t.Angle = angle;
    t.FontIndex = fontIndex;
    t.Size = size;
    t.Text = text;
    tool_.apply(t);
    // A new label is recorded once it is stored (the journal stays armed until then).
    if (!existing_) editor.RecordUndo(editor.CurrentIndex(), map::uoCreated);
    Redraw(tool_.view_, tool_.Hooks);
}

TTextTool::TTextTool(render::TMapView& view, instruments::TMapInstruments& instruments,
                     ITextDialog& dialog)
    : view_(view), instruments_(instruments), dialog_(dialog) {
    instruments_.SetHandler(instruments::iText, this);
}

TTextTool::~TTextTool() {
    instruments_.SetHandler(instruments::iText, nullptr);
}

void TTextTool::Press(const instruments::TPointerEvent& e) {
    if (!ToolReacts(view_, e)) return;
    const int hit = TopmostObjectAt(view_, e.World);
    if (hit >= 0 && view_.Map().Objects[static_cast<std::size_t>(hit)].ObjType == map::cText)
        editExisting(hit);
    else
        createAt(e.World);
    if (Hooks.RefreshProperty) Hooks.RefreshProperty();
    Redraw(view_, Hooks);
}

// The text into the buffer (its box follows), then stored.
void TTextTool::apply(const map::TORXMapText& text) {
    map::TMapEditor& editor = view_.Editor();
    if (editor.SetText(text)) editor.BufferText = text;
    editor.PostObject();
}

void TTextTool::show(TTextSession& session) {
    // One entry per showing, however many changes follow.
    view_.Editor().Journal().Armed = true;
    dialog_.Execute(session);
    // The press that opened the dialog was released while the dialog had the pointer.
    instruments_.Cancel();
}

void TTextTool::editExisting(int index) {
    map::TMapEditor& editor = view_.Editor();
    editor.LoadObject(index);
    view_.Lookup().SelectedObject = true;
    TTextSession session(*this, true);
    show(session);
    if (editor.BufferText.Text.empty() && editor.CurrentIndex() == index) {
        map::TORXMapText t = editor.BufferText;
        t.Text = session.Initial().Text;
        apply(t);
    }
}

void TTextTool::createAt(map::TMapPoint world) {
    map::TMapEditor& editor = view_.Editor();
    StartNewObject(view_, map::cText);
    view_.Lookup().SelectedObject = true;
    const std::uint32_t id = editor.Buffer().ID;
    map::TORXMapText t = DefaultText;
    t.X = world.X;
    t.Y = world.Y;
    t.Text.clear();
    apply(t); // stores nothing yet: the text is empty
    Redraw(view_, Hooks);
    TTextSession session(*this, false);
    show(session);
    const int index = editor.CurrentIndex();
    auto& objects = view_.Map().Objects;
    const bool stored = index >= 0 && index < static_cast<int>(objects.size()) &&
                        objects[static_cast<std::size_t>(index)].ID == id;
    if (!stored) return;
    if (editor.BufferText.Text.empty()) {
        // Typed and erased again: the label goes, and so does the entry that created it.
        const auto& entries = editor.Journal().Entries();
        if (!entries.empty() && entries.back().Operation == map::uoCreated &&
            !entries.back().Objects.empty() && entries.back().Objects.front().ID == id)
            editor.Journal().TakeLast();
        editor.DeleteObject(index, false);
        view_.Lookup().SelectedObject = false;
        return;
    }
    if (Hooks.OnAfterCreateObject)
        Hooks.OnAfterCreateObject(objects[static_cast<std::size_t>(index)]);
}

} // namespace kalvor::marks
