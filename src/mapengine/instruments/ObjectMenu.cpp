// SPDX-License-Identifier: MIT
#include "mapengine/instruments/ObjectMenu.h"

#include <QString>

namespace kalvor::instruments {

using map::TORXMapObjectMem;

TMenuDescription ObjectMenu(const TORXMapObjectMem& current, int selected, bool systemItems) {
    TMenuDescription menu;
    // With systemItems off, the menu is empty.
    if (!systemItems) return menu;
    const bool locked = current.Locked != 0;
    menu.push_back({"orxMapMenuLock", QStringLiteral("Запрет редактирования"), locked});
    // A locked object gets only the lock item, shown checked.
    if (locked) return menu;
    auto add = [&](const char* name, const char* caption) {
        menu.push_back({name, QString::fromUtf8(caption), false});
    };
    add("orxMapMenuLine1", "-");
    // "Group" wins when two or more objects are selected; otherwise "UnGroup" appears only for a
    // group object.
    if (selected >= 2)
        add("Group", "Группировать");
    else if (current.ObjType == map::cGroup)
        add("UnGroup", "Разгруппировать");
    add("CloneObject", "Копировать объект");
    add("DeleteObject", "Удалить объект");
    add("orxMapMenuLine2", "-");
    add("ToFront", "На передний план");
    add("ToBack", "На задний план");
    add("orxMapMenuLine3", "-");
    add("ReinitCentre1", "Реинициализировать локальный центр объекта");
    return menu;
}

void AppendHostItems(TMenuDescription& menu, const std::vector<QString>& captions) {
    if (captions.empty()) return;
    // The separator is named by the prefix alone, and each host item by the prefix plus its
    // position, so "_OrxMapPopUp0" is the first caption.
    menu.push_back({kHostItemPrefix, QStringLiteral("-"), false});
    for (std::size_t i = 0; i < captions.size(); ++i)
        menu.push_back({kHostItemPrefix + std::to_string(i), captions[i], false});
}

TMenuDescription ObjectVertexMenu() {
    return {{"InsertPixel", QStringLiteral("Добавить узловую точку"), false},
            {"DeletePixel", QStringLiteral("Удалить узловую точку"), false},
            {"AlignPixel", QStringLiteral("Сопоставить узловую точку"), false}};
}

TMenuDescription PivotMenu() {
    return {{"ReinitCentre", QStringLiteral("Реинициализировать локальный центр объекта"), false}};
}

TObjectCommands::TObjectCommands(render::TMapView& view) : view_(view) {}

void TObjectCommands::done(bool refresh) {
    // The back buffer is marked dirty before Repaint, so the repaint shows the new state.
    view_.Renderer().MarkDirty();
    if (refresh && RefreshProperty) RefreshProperty();
    if (Repaint) Repaint();
}

bool TObjectCommands::Undo() {
    // A failed undo changes nothing and triggers no repaint.
    if (!view_.Editor().Undo()) return false;
    done(true);
    return true;
}

bool TObjectCommands::Command(const std::string& name) {
    map::TMapEditor& editor = view_.Editor();
    map::TMapLookup& lookup = view_.Lookup();
    // Commands are refused when editing is off or the editor is inactive. A locked buffer allows
    // only the lock toggle.
    if (!view_.Options().mpEdit || !editor.Active()) return false;
    if (editor.Buffer().Locked != 0 && name != "orxMapMenuLock") return false;
    const int current = editor.CurrentIndex();
    // Marks the journal and records the undo entry for the given index before the operation runs.
    auto armed = [&](int index, std::int32_t operation) {
        editor.Journal().Armed = true;
        editor.RecordUndo(index, operation);
    };
    if (name == "ReinitCentre" || name == "ReinitCentre1") {
        editor.ReinitCentre();
        editor.PostObject();
    } else if (name == "Group") {
        editor.GroupObjects(lookup.MultiSelection());
        lookup.ClearMultiSelection();
    } else if (name == "UnGroup") {
        editor.UngroupObject();
    } else if (name == "DeleteObject") {
        armed(current, map::uoDeleted);
        editor.DeleteObject(current, false);
        lookup.SelectedObject = false;
    } else if (name == "CloneObject") {
        // The clone is offset by 15,15. An undo entry is recorded only when the clone succeeds,
        // for the last object in the list.
        if (editor.CloneObject(15, 15))
            armed(static_cast<int>(view_.Map().Objects.size()) - 1, map::uoCreated);
        lookup.SelectedObject = false;
    } else if (name == "ToFront") {
        armed(current, map::uoToFront);
        // After a move to front, the current index follows the object to the end of the list;
        // after a move to back it becomes 0.
        if (editor.BringToFront(current))
            lookup.SetCurrentIndex(static_cast<int>(view_.Map().Objects.size()) - 1);
    } else if (name == "ToBack") {
        armed(current, map::uoToBack);
        if (editor.SendToBack(current)) lookup.SetCurrentIndex(0);
    } else if (name == "orxMapMenuLock") {
        const std::vector<int> chosen = lookup.MultiSelection();
        const bool wasLocked = editor.Buffer().Locked != 0;
        // With fewer than two objects selected, only the buffer is toggled and posted. Otherwise
        // every valid selected object gets the opposite of the buffer's old state, so all end up
        // the same rather than each flipping. The buffer follows when the current object is among
        // them.
        if (chosen.size() < 2) {
            editor.Buffer().Locked = wasLocked ? 0 : 1;
            editor.PostObject();
        } else {
            auto& objects = view_.Map().Objects;
            bool currentAmong = false;
            for (int i : chosen) {
                if (i < 0 || static_cast<std::size_t>(i) >= objects.size()) continue;
                objects[static_cast<std::size_t>(i)].Locked = wasLocked ? 0 : 1;
                currentAmong = currentAmong || i == current;
            }
            if (currentAmong) editor.Buffer().Locked = wasLocked ? 0 : 1;
        }
    } else {
        // An unknown name returns without marking, refreshing or repainting.
        return false;
    }
    done(true);
    return true;
}

} // namespace kalvor::instruments
