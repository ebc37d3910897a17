// SPDX-License-Identifier: MIT
// The one command handler of the object, vertex and pivot menus and the host's items.
#include "mapengine/instruments/EditController.h"

#include "mapengine/edit/ShapeEdit.h"

#include <charconv>
#include <string_view>

namespace kalvor::instruments {

using map::TMapPoint;
using map::TORXMapObjectMem;

// Tried in order: host items, then vertex commands, then the object commands. The method returns
// false, handling nothing, outside edit mode or when no stage accepts the name.
bool TEditController::Command(const std::string& name) {
    if (!view_.Options().mpEdit) return false;
    if (hostCommand(name)) return true;
    if (vertexCommand(name)) return true;
    // The object commands redraw the whole picture themselves.
    if (!commands_.Command(name)) return false;
    if (name == "ToFront" || name == "ToBack") endPress();
    return true;
}

bool TEditController::hostCommand(const std::string& name) {
    const std::string_view prefix = kHostItemPrefix;
    // The name must be the prefix followed by a decimal index that fills the rest of it. With
    // prefix + "2" the index is host_[2]; a trailing character, a sign or an empty tail refuses.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    std::size_t n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    if (auto [end, ec] = std::from_chars(first, last, n); ec != std::errc() || end != last)
        return false;
    // An index past the registered host items is refused rather than dispatched.
    if (n >= host_.size()) return false;
    endPress();
    // The selection is dropped and the picture redrawn before the item's handler runs, so the
    // handler sees an unselected map.
    view_.Lookup().SelectedObject = false;
    fullRedraw();
    if (host_[n].OnClick) host_[n].OnClick();
    return true;
}

// "DeletePixel", "InsertPixel", "AlignPixel" on the vertex of the last right press.
bool TEditController::vertexCommand(const std::string& name) {
    // Any other name falls through to the object commands in Command.
    if (name != "DeletePixel" && name != "InsertPixel" && name != "AlignPixel") return false;
    map::TMapEditor& editor = view_.Editor();
    // Refused when no object is loaded into the editor or the loaded object is locked under the
    // options' mpLocked.
    if (!editor.Active() || lockedOut()) return false;
    TORXMapObjectMem& b = editor.Buffer();
    // vertex_ is set by the last right press on a vertex handle in PressHandles; after a command
    // it is reset to -1, and GetPoint then fails.
    const int v = vertex_;
    float xv = 0, yv = 0;
    if (!map::GetPoint(b, v, xv, yv)) return false;
    const int current = editor.CurrentIndex();
    const bool bezier = b.ObjType == map::cBezier || b.ObjType == map::cBezierFill;
    const QRect before = currentRect();
    // Every vertex command is a step of its own in the journal.
    editor.Journal().Armed = true;
    bool exists = true;
    if (name == "DeletePixel") {
        const int count = static_cast<int>(b.Points.size());
        // At the minimum size (2 points, or 6 for Bézier kinds) deleting a vertex removes the
        // whole object instead, journaled as a deletion.
        if (count <= (bezier ? 6 : 2)) {
            editor.RecordUndo(current, map::uoDeleted);
            editor.DeleteObject(current, false);
            view_.Lookup().SelectedObject = false;
            exists = false;
        } else {
            recordChange();
            if (!bezier) {
                editor.DeletePoint(v);
            } else {
                // A Bézier anchor goes with its two control points. At anchor 0, points 0..2 go;
                // at the last anchor, the final three; otherwise v-1, v and v+1. For count 10 and
                // v=3, from is 2 and points 2, 3 and 4 are removed.
                const int from = v == 0 ? 0 : v == count - 1 ? count - 3 : v - 1;
                for (int k = 0; k < 3; ++k)
                    editor.DeletePoint(from);
            }
        }
    } else if (name == "InsertPixel") {
        recordChange();
        // The offset of the new point is 1000/Scale world units, so it shrinks as Scale grows:
        // Scale 100 gives 10.
        const float d = static_cast<float>(1000.0 / view_.View().Scale());
        if (bezier) {
            // For Bézier kinds, three points (a new segment) are inserted at v, all at the vertex
            // shifted by d on both axes.
            for (int k = 0; k < 3; ++k)
                editor.InsertPoint(v, xv + d, yv + d);
        } else {
            // The vertex is duplicated in place and one copy is moved by d. For v=2 the copy at
            // index 3 moves; for v=0 the point at index 0 moves.
            editor.InsertPoint(v, xv, yv);
            editor.SetPoint(v > 0 ? v + 1 : 0, xv + d, yv + d);
        }
    } else {
        recordChange();
        // AlignPixel moves the vertex onto the nearest vertex that SnapToVertex finds.
        const TMapPoint snapped = view_.Lookup().SnapToVertex(xv, yv);
        editor.SetPoint(v, snapped.X, snapped.Y);
    }
    // Only a surviving object is posted and redrawn by its rectangles; after a whole-object delete
    // the full picture is redrawn.
    if (exists) editor.PostObject();
    vertex_ = -1;
    endPress();
    if (exists)
        redraw(before, currentRect());
    else
        fullRedraw();
    if (RefreshProperty) RefreshProperty();
    return true;
}

} // namespace kalvor::instruments
