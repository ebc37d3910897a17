// SPDX-License-Identifier: MIT
#include "marks/NoteTool.h"

#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/model/NameDictionary.h"
#include "marks/NoteCategories.h"

namespace kalvor::marks {
namespace {

std::string trimmed(std::string_view s) {
    // TrimBlanks gives a view into s, which is copied out before s can go away.
    return std::string(map::TrimBlanks(s));
}

} // namespace

TNoteTool::TNoteTool(render::TMapView& view, instruments::TMapInstruments& instruments,
                     INoteDialog& dialog)
    : view_(view), instruments_(instruments), dialog_(dialog) {
    // The destructor clears this registration, so the instruments never keep a pointer to a
    // destroyed tool.
    instruments_.SetHandler(instruments::iZametka, this);
}

TNoteTool::~TNoteTool() {
    instruments_.SetHandler(instruments::iZametka, nullptr);
}

void TNoteTool::Press(const instruments::TPointerEvent& e) {
    if (!ToolReacts(view_, e)) return;
    const int hit = TopmostObjectAt(view_, e.World);
    // Only a note object is opened. A press on any other object, or on an empty spot, creates a
    // new note at the press point.
    if (hit >= 0 && view_.Map().Objects[static_cast<std::size_t>(hit)].ObjType == map::cZametka)
        editExisting(hit);
    else
        createAt(e.World);
    if (Hooks.RefreshProperty) Hooks.RefreshProperty();
    Redraw(view_, Hooks);
}

TNoteFields TNoteTool::FieldsOfBuffer() const {
    const map::TMapEditor& editor = view_.Editor();
    TNoteFields f;
    if (const map::TORXMapZametka* note = editor.Buffer().zametka()) {
        f.Text = note->Text;
        f.Library = note->Library.str();
        f.Icon = note->Icon.str();
    }
    f.Street = editor.BufferStreet;
    f.House = editor.BufferHouse;
    // A class with no named category gives -1, and save then leaves the class as it is.
    f.Category = CategoryOfClass(editor.Buffer().Class);
    return f;
}

TNoteResult TNoteTool::show(TNoteFields& fields) {
    Redraw(view_, Hooks);
    // Modal. The dialog changes fields in place, and only nrSave makes them stored.
    const TNoteResult result = dialog_.Execute(fields, view_.IconSet());
    // The press that opened the dialog was released while the dialog had the pointer.
    instruments_.Cancel();
    return result;
}

void TNoteTool::editExisting(int index) {
    map::TMapEditor& editor = view_.Editor();
    editor.LoadObject(index);
    view_.Lookup().SelectedObject = true;
    TNoteFields fields = FieldsOfBuffer();
    if (show(fields) == nrSave)
        save(fields);
    else
        editor.LoadObject(index); // the buffer as it was read
}

void TNoteTool::createAt(map::TMapPoint world) {
    map::TMapEditor& editor = view_.Editor();
    StartNewObject(view_, map::cZametka);
    map::TORXMapZametka note;
    note.X = world.X;
    note.Y = world.Y;
    render::TOrxIcon& icons = view_.IconSet();
    if (icons.LibraryCount() > 0) {
        // The library of the last saved note is preferred, and the icon set's first library is
        // used before any note was saved. The icon is that library's first.
        const std::string library = lastLibrary_.empty() ? icons.LibraryName(0) : lastLibrary_;
        note.Library = library;
        note.Icon = icons.IconName(library, 0);
    }
    editor.SetNote(note);
    // The note is stored before the dialog opens so that it has an index. When storing fails, no
    // dialog is shown.
    if (!editor.PostObject()) return;
    const int index = editor.CurrentIndex();
    TNoteFields fields = FieldsOfBuffer();
    if (show(fields) != nrSave) {
        // Cancelling a new note removes it. No undo entry exists yet, since RecordUndo comes only
        // after a save.
        editor.DeleteObject(index, false);
        return;
    }
    save(fields);
    map::TORXMapObjectMem& stored = view_.Map().Objects[static_cast<std::size_t>(index)];
    if (Hooks.OnAfterCreateObject) Hooks.OnAfterCreateObject(stored);
    // Read from the stored object, so lastLibrary_ is the library as actually stored, which is at
    // most 30 bytes.
    if (const map::TORXMapZametka* saved = stored.zametka()) lastLibrary_ = saved->Library.str();
    // The journal is armed just before the created entry, so the entry is recorded for this note.
    editor.Journal().Armed = true;
    editor.RecordUndo(index, map::uoCreated);
}

// Loads the current note again and stores the dialog's fields in it.
void TNoteTool::save(const TNoteFields& fields) {
    map::TMapEditor& editor = view_.Editor();
    // Reloading the current object makes GetNote start from the stored note. Fields the dialog
    // does not show, such as the anchor, are kept.
    editor.LoadObject(editor.CurrentIndex());
    map::TORXMapZametka note;
    map::GetNote(editor.Buffer(), note);
    note.Text = fields.Text;
    note.Library = fields.Library;
    note.Icon = fields.Icon;
    editor.SetNote(note);
    editor.BufferStreet = trimmed(fields.Street);
    // Trimmed first, then cut to 12 bytes: "  12345678901234 " becomes "123456789012".
    editor.BufferHouse = trimmed(fields.House).substr(0, 12);
    const auto& categories = NoteCategories();
    // -1 or any out-of-range position leaves the class as it is.
    if (fields.Category >= 0 && fields.Category < static_cast<int>(categories.size()))
        editor.Buffer().Class = categories[static_cast<std::size_t>(fields.Category)].Code;
    editor.PostObject();
}

} // namespace kalvor::marks
