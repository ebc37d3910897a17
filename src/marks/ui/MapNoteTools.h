// SPDX-License-Identifier: MIT
#pragma once
// TMapNoteTools: the note and text-label instruments of a map window with their dialogs. It
// creates the note dialog and the text dialog, puts the tools (marks/NoteTool.h,
// marks/TextTool.h) on the map's iZametka and iText, and has them repaint the map and tell a
// linked property frame (TDataMap::ObjectsEdited). The map must outlive it: a window holds it
// as a member, which goes before the window's child widgets do. The dialogs are children of
// the map's window.
#include "marks/NoteTool.h"
#include "marks/TextTool.h"
#include "marks/ui/OrxTextForm.h"
#include "marks/ui/OrxZametForm.h"

#include <functional>

namespace kalvor::mapui {
class TDataMap;
}

namespace kalvor::marksui {

class TMapNoteTools {
public:
    explicit TMapNoteTools(mapui::TDataMap& map);
    TMapNoteTools(const TMapNoteTools&) = delete;
    TMapNoteTools& operator=(const TMapNoteTools&) = delete;

    TOrxZametForm& NoteDialog() { return noteForm_; }
    TOrxTextForm& TextDialog() { return textForm_; }
    marks::TNoteTool& Notes() { return notes_; }
    marks::TTextTool& Texts() { return texts_; }

    // A note or a label was created (the stored record, which the host may change).
    std::function<void(map::TORXMapObjectMem&)> OnAfterCreateObject;

private:
    TOrxZametForm noteForm_;
    TOrxTextForm textForm_;
    marks::TNoteTool notes_;
    marks::TTextTool texts_;
};

} // namespace kalvor::marksui
