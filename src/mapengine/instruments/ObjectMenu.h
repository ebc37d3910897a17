// SPDX-License-Identifier: MIT
#pragma once
// The map object's menu and its commands, without widgets. ObjectMenu() describes the menu a
// right press on an object shows (the widget turns the description into a QMenu); every item
// runs TObjectCommands::Command by its name. Undo() takes the newest journal entry back.
//
// Built-in items, in order (a caption "-" is a separator): "orxMapMenuLock" always, checked
// for a locked object; the rest only for an unlocked object: "orxMapMenuLine1", "Group" (two
// or more objects selected), "UnGroup" (fewer, and the object is a group), "CloneObject",
// "DeleteObject", "orxMapMenuLine2", "ToFront", "ToBack", "orxMapMenuLine3",
// "ReinitCentre1". With the options' SystemPopUpMenu off the menu is empty. The view must
// outlive the commands.
#include "mapengine/instruments/GraphEditing.h"
#include "mapengine/render/MapView.h"

#include <functional>
#include <string>
#include <vector>

namespace kalvor::instruments {

// The menu for `current`, the object in the edit buffer, with `selected` objects in the
// multi-selection.
TMenuDescription ObjectMenu(const map::TORXMapObjectMem& current, int selected, bool systemItems);
// Appends a host's own menu items to an object menu: a separator named kHostItemPrefix, then
// one item per caption named kHostItemPrefix followed by its position (0, 1, …).
inline constexpr const char* kHostItemPrefix = "_OrxMapPopUp";
void AppendHostItems(TMenuDescription& menu, const std::vector<QString>& captions);
// The menu of a vertex: "InsertPixel", "DeletePixel", "AlignPixel".
TMenuDescription ObjectVertexMenu();
// The menu of the pivot: "ReinitCentre".
TMenuDescription PivotMenu();

class TObjectCommands {
public:
    explicit TObjectCommands(render::TMapView& view);

    // Runs an object-menu item on the current object; false for a name that is not one of
    // them, or when editing is off or the buffer holds no object.
    bool Command(const std::string& name);
    // Takes the newest undo entry back; false when there is none.
    bool Undo();

    // The picture must be shown again (the back buffer is already marked for a redraw).
    std::function<void()> Repaint;
    // The object shown by a property frame changed.
    std::function<void()> RefreshProperty;

private:
    void done(bool refresh);

    render::TMapView& view_;
};

} // namespace kalvor::instruments
