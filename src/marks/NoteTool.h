// SPDX-License-Identifier: MIT
#pragma once
// TNoteTool: the note instrument (iZametka). A press on a note opens it in the note dialog; a
// press anywhere else places a new note there and opens it. The tool registers itself with
// the instruments for iZametka and does nothing while the map is not editable.
//
// A new note gets the library of the last note saved (the icon set's first library before
// any) and that library's first icon; with an empty icon set both names are empty. "Запись"
// stores the dialog's fields; for a new note it also fires OnAfterCreateObject and records an
// undo entry (created). "Отмена" leaves an existing note as it was and removes a new one
// without an undo entry.
//
// The view and the instruments must outlive the tool; the dialog is not owned. Names are CP1251.
#include "mapengine/instruments/MapInstruments.h"
#include "marks/ToolHooks.h"

#include <string>

namespace kalvor::marks {

// What the note dialog shows and the user may change.
struct TNoteFields {
    std::string Text;
    std::string Street, House;
    std::string Library, Icon; // at most 30 bytes each are stored
    int Category = -1;         // position in NoteCategories(); -1: the class stays as it is
};

// The two ways the note dialog closes.
enum TNoteResult { nrSave = 1, nrCancel = 2 };

class INoteDialog {
public:
    virtual ~INoteDialog() = default;
    // Shows the fields over the icon set (modal) and returns nrSave with the changed fields,
    // or nrCancel.
    virtual TNoteResult Execute(TNoteFields& fields, render::TOrxIcon& icons) = 0;
};

class TNoteTool final : public instruments::IInstrumentHandler {
public:
    TNoteTool(render::TMapView& view, instruments::TMapInstruments& instruments,
              INoteDialog& dialog);
    ~TNoteTool() override;
    TNoteTool(const TNoteTool&) = delete;
    TNoteTool& operator=(const TNoteTool&) = delete;

    TToolHooks Hooks;
    // The library of the last note saved (empty before any).
    const std::string& LastLibrary() const { return lastLibrary_; }

    void Press(const instruments::TPointerEvent& e) override;

    // The fields of the note in the edit buffer.
    TNoteFields FieldsOfBuffer() const;

private:
    void editExisting(int index);
    void createAt(map::TMapPoint world);
    TNoteResult show(TNoteFields& fields);
    void save(const TNoteFields& fields);

    render::TMapView& view_;
    instruments::TMapInstruments& instruments_;
    INoteDialog& dialog_;
    std::string lastLibrary_;
};

} // namespace kalvor::marks
